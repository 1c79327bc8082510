// The store's saved purchases file (store_purchases.json) as a launch reads it: a file copied
// from another phone, edited by hand or damaged on disk. The input is the file. Each input gets
// a fresh data directory, removed after. A file that is no JSON object is kept aside byte for
// byte and the store starts empty; any other is left as it is by the load. Then the same change
// (confirming the first unconfirmed purchase, then the second) is made to a store loaded from
// the input and to one loaded from what the first wrote: both hold the same purchases and write
// the very same file, so nothing the store read is lost or changed by being written.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/json/Json.h"
#include "platform/services/store/EmbeddedStoreService.h"
#include "support/FuzzCheck.h"
#include "support/Files.h"

namespace {

using platform::EmbeddedStoreService;

using fuzz::Read;
using fuzz::Write;

// A fresh directory for one input, removed however the input ends.
struct InputDir {
    fuzz::ScratchDir scratch;
    std::filesystem::path path = scratch.path();
    explicit InputDir(const char* name) : scratch(std::string("store_purchases_") + name) {}
};

struct Held {
    std::vector<std::string> unconfirmed;
    std::vector<std::string> owned;
    bool operator==(const Held&) const = default;
};

Held HeldBy(const EmbeddedStoreService& store) {
    return Held{store.UnconfirmedTransactions(), store.OwnedProducts()};
}

void Confirm(EmbeddedStoreService& store, const std::string& transactionId) {
    platform::StoreProduct product;
    product.transactionId = transactionId;
    store.ConfirmPendingPurchase(product);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Debug::SetLogEnabled(false);  // every damaged file and dropped row is logged
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    InputDir first("a");
    const auto path = first.path / EmbeddedStoreService::kPurchasesFileName;
    Write(path, input);

    EmbeddedStoreService store(first.path);
    const Held loaded = HeldBy(store);
    const auto document = platform::TryParseJson(input);
    if (!document || !document->is_object()) {
        FUZZ_CHECK_MSG(Read(std::filesystem::path(path) += ".corrupt") == std::string(input),
                       "an unreadable purchases file was not kept aside as it was");
        FUZZ_CHECK(!std::filesystem::exists(path));
        FUZZ_CHECK(loaded.unconfirmed.empty() && loaded.owned.empty());
        return 0;
    }
    FUZZ_CHECK_MSG(Read(path) == std::string(input), "loading the purchases changed the file");
    if (loaded.unconfirmed.empty()) return 0;  // nothing to change, so nothing is written

    // The first change makes the store write what it read.
    Confirm(store, loaded.unconfirmed[0]);
    const auto written = Read(path);
    FUZZ_CHECK(written.has_value());
    const Held afterFirst = HeldBy(store);

    InputDir second("b");
    const auto secondPath = second.path / EmbeddedStoreService::kPurchasesFileName;
    Write(secondPath, *written);
    EmbeddedStoreService reread(second.path);
    FUZZ_CHECK_MSG(HeldBy(reread) == afterFirst, "the written purchases read back otherwise:\n%s", written->c_str());
    FUZZ_CHECK_MSG(Read(secondPath) == written, "loading a written purchases file changed it");

    // The same second change writes the same file from either: the text kept every field read.
    if (afterFirst.unconfirmed.empty()) return 0;
    Confirm(store, afterFirst.unconfirmed[0]);
    Confirm(reread, afterFirst.unconfirmed[0]);
    FUZZ_CHECK(HeldBy(store) == HeldBy(reread));
    const auto fromInput = Read(path);
    const auto fromWritten = Read(secondPath);
    FUZZ_CHECK_MSG(fromInput == fromWritten, "the store read from its own text writes otherwise:\n%s\n%s",
                   fromInput.value_or("<none>").c_str(), fromWritten.value_or("<none>").c_str());
    return 0;
}
