// The store receipt checker reads text that comes with a purchase from outside. Whatever the
// text, it answers without crashing, and a refusal always says why in a short reason of its own
// (never the receipt). The input also becomes the four fields of a receipt the test signs itself:
// that receipt is accepted exactly when every field is present, reads back to the same canonical
// payload, and is refused once one bit of its signature or of a field changes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/Base64.h"
#include "platform/json/Json.h"
#include "platform/services/store/ReceiptVerifier.h"
#include "platform/services/store/detail/Ed25519.h"
#include "support/FuzzCheck.h"

namespace {

struct Keys {
    std::optional<platform::detail::Ed25519Key> key;
    std::string publicPem;
};

Keys& TheKeys() {
    static Keys keys = [] {
        Keys made;
        made.key = platform::detail::Ed25519Key::Generate(nullptr);
        if (made.key) made.publicPem = made.key->PublicPem();
        return made;
    }();
    return keys;
}

std::string Assemble(const platform::VerifiedReceipt& fields, const std::string& signature) {
    platform::OrderedJson receipt = platform::OrderedJson::object();
    receipt["store"] = fields.store;
    receipt["productId"] = fields.productId;
    receipt["transactionId"] = fields.transactionId;
    receipt["purchaseTime"] = fields.purchaseTime;
    receipt["signature"] = platform::Base64Encode(platform::AsBytes(signature));
    return platform::CompactText(receipt);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 20 * 1024) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Keys& keys = TheKeys();
    FUZZ_CHECK(keys.key.has_value());

    // The input as a receipt: it can not carry this run's signature, so it is refused.
    std::string error;
    FUZZ_CHECK(!platform::ReceiptVerifier::Verify(text, keys.publicPem, &error));
    FUZZ_CHECK(!error.empty() && error.size() < 120);
    // The input as the key: refused too, with a reason.
    FUZZ_CHECK(!platform::ReceiptVerifier::Verify(text, text, &error));
    FUZZ_CHECK(!error.empty());

    // The input as the fields of a receipt signed here.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '\n' && parts.size() < 4) {
            parts.emplace_back();
        } else {
            parts.back().push_back(c);
        }
    }
    parts.resize(4);
    const platform::VerifiedReceipt fields{parts[0], parts[1], parts[2], parts[3]};
    const std::string payload = platform::ReceiptVerifier::CanonicalPayload(fields);
    const std::string signature = keys.key->Sign(payload);
    FUZZ_CHECK(signature.size() == 64);
    const std::string receipt = Assemble(fields, signature);
    const auto verified = platform::ReceiptVerifier::Verify(receipt, keys.publicPem, &error);
    bool complete = true;
    for (const auto& part : parts) complete = complete && !part.empty();
    const bool tooLong = receipt.size() > platform::ReceiptVerifier::kMaxReceiptSize;
    FUZZ_CHECK_MSG(verified.has_value() == (complete && !tooLong), "accepted %d, complete %d: %s",
                   verified.has_value() ? 1 : 0, complete ? 1 : 0, error.c_str());
    if (!verified) return 0;
    FUZZ_CHECK(platform::ReceiptVerifier::CanonicalPayload(*verified) == payload);

    std::string flipped = signature;
    flipped[size % flipped.size()] = static_cast<char>(flipped[size % flipped.size()] ^ 0x20);
    FUZZ_CHECK(!platform::ReceiptVerifier::Verify(Assemble(fields, flipped), keys.publicPem, &error));
    platform::VerifiedReceipt altered = *verified;
    altered.transactionId += "x";
    FUZZ_CHECK(!platform::ReceiptVerifier::Verify(Assemble(altered, signature), keys.publicPem, &error));
    return 0;
}
