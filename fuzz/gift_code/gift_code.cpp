// The gift-code service's answers and the claim history kept on the device. Input: one byte that
// picks the text (0 the answer to an accepted claim, 1 an error answer, 2 the stored history
// "gift_code_payload"), then the text. An answer reads as the handler reads it or is refused with
// an exception the helper catches; what was read writes a text that reads back to itself; each
// service reward maps to the game's reward of the same count or to none, and each error code to a
// message. A stored history reads as it is and stays untouched, or, when it cannot be read, is
// kept aside byte for byte and the history starts empty; a claim added to what was read is saved
// and read back with every earlier claim, and a repeated id is never claimed twice.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "framework/net/HttpHelper.h"
#include "home/gift_code/GiftCodeHandler.h"
#include "home/gift_code/RuviGiftCodeHandler.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/json/Json.h"
#include "platform/json/Record.h"
#include "platform/store/DeviceStore.h"
#include "support/FuzzCheck.h"
#include "support/Files.h"
#include "support/ScratchEngine.h"

namespace {

// One engine with a store in a temporary directory for the whole run. Taken down at exit.
struct Harness : fuzz::ScratchEngine {
    Harness() : ScratchEngine("gift_code") {}
};

Harness& TheHarness() {
    static Harness harness;
    return harness;
}

template <class T>
std::optional<T> ReadBody(const std::string& body) {
    try {
        return HttpJson<T>::Parse(body);
    } catch (const std::exception&) {
        return std::nullopt;  // the helper logs it and reports an unknown error
    }
}

// What is written reads back to the same text.
template <class T>
void CheckRoundTrip(const T& value) {
    const std::string written = platform::JsonUtility::ToJson(value);
    const std::optional<T> again = ReadBody<T>(written);
    FUZZ_CHECK_MSG(again.has_value(), "a written answer does not read: %s", written.c_str());
    FUZZ_CHECK(platform::JsonUtility::ToJson(*again) == written);
}

std::vector<std::string> KeptAside(const platform::DeviceStore& store) {
    std::vector<std::string> keys;
    for (const std::string& key : store.Keys())
        if (key.rfind(GiftCodeHandler::CorruptPayloadPrefix, 0) == 0) keys.push_back(key);
    return keys;
}

// A known good history, then the claim of the answer on top of it, as a successful claim does.
void CheckClaim(const GiftCodeResponseData& answer) {
    platform::DeviceStore& store = *TheHarness().engine->Store();
    store.DeleteAll();
    GiftCodePayload known;
    known.claims_history = {"claim-1", "claim-2"};
    GiftCodeHandler::SavePayload(known, /*touchLocalClock=*/false);
    // The handler pays only a claimed answer with an id never paid here.
    const bool pays = answer.status == "claimed" && !answer.id.empty() && !GiftCodeHandler::GetPayload().Contain(answer.id);
    GiftCodePayload payload = GiftCodeHandler::GetPayload();
    FUZZ_CHECK(payload.claims_history == known.claims_history);
    if (!pays) return;
    FUZZ_CHECK(payload.Claim(answer.id));
    FUZZ_CHECK(!payload.Claim(answer.id));
    GiftCodeHandler::SavePayload(payload, /*touchLocalClock=*/false);
    const GiftCodePayload again = GiftCodeHandler::GetPayload();
    FUZZ_CHECK(again.claims_history.size() == known.claims_history.size() + 1);
    FUZZ_CHECK(again.Contain("claim-1") && again.Contain("claim-2") && again.Contain(answer.id));
    FUZZ_CHECK(KeptAside(store).empty());
}

void CheckAnswer(const std::string& body) {
    if (http_detail::IsEmptyBody(body)) return;  // no data: the handler reports an empty answer
    const std::optional<GiftCodeResponseData> answer = ReadBody<GiftCodeResponseData>(body);
    if (!answer) return;
    CheckRoundTrip(*answer);
    for (const GiftCodeRewardData& item : answer->rewards) {
        const std::optional<Reward> reward = RuviGiftCodeHandler::MapReward(item);
        if (!reward) continue;
        FUZZ_CHECK(reward->amount == item.quantity);
        FUZZ_CHECK(reward->type != Reward::Type::Unknown);
        // An event currency names the event that owns it.
        FUZZ_CHECK(reward->type != Reward::Type::Event || !reward->eventId.empty());
    }
    CheckClaim(*answer);
}

void CheckError(const std::string& body) {
    const std::optional<ErrorResponse> error = ReadBody<ErrorResponse>(body);
    if (!error) return;
    CheckRoundTrip(*error);
    const auto [status, term] = RuviGiftCodeHandler::MapError(error->error_code);
    FUZZ_CHECK(term != nullptr && std::strlen(term) > 0);
    FUZZ_CHECK(status != EResponseStatus::Success);
    FUZZ_CHECK((status == EResponseStatus::UnknownError) == (std::strcmp(term, "GIFTCODE_UNKNOWN_ERROR") == 0));
}

void CheckHistory(const std::string& text) {
    platform::DeviceStore& store = *TheHarness().engine->Store();
    store.DeleteAll();
    store.SetString(GiftCodeHandler::PAYLOAD_KEY, text);
    const GiftCodePayload payload = GiftCodeHandler::GetPayload();
    const std::vector<std::string> kept = KeptAside(store);
    FUZZ_CHECK(kept.size() <= 1);
    if (kept.empty()) {
        // Read: the text stays as it was, and holds exactly the ids read.
        FUZZ_CHECK_MSG(store.GetString(GiftCodeHandler::PAYLOAD_KEY) == text, "reading changed a readable history");
        const auto document = platform::TryParseJson(text);
        FUZZ_CHECK(document && document->is_object());
        std::vector<std::string> ids;
        if (auto history = document->find("claims_history"); history != document->end() && !history->is_null())
            for (const auto& id : *history) ids.push_back(id.get<std::string>());
        FUZZ_CHECK(payload.claims_history == ids);
    } else {
        // Refused: kept aside byte for byte, the key holds an empty history.
        FUZZ_CHECK_MSG(store.GetString(kept.front()) == text, "the history kept aside is not the text stored");
        FUZZ_CHECK(payload.claims_history.empty());
        FUZZ_CHECK(GiftCodeHandler::GetPayload().claims_history.empty());
        FUZZ_CHECK(KeptAside(store).size() == 1);
    }

    // A new claim joins what was read; an id read already is not claimed again.
    GiftCodePayload next = payload;
    for (const std::string& id : payload.claims_history) FUZZ_CHECK(!next.Claim(id));
    const std::string fresh = "fuzz-claim-" + std::to_string(payload.claims_history.size());
    const bool added = next.Claim(fresh);
    FUZZ_CHECK(added != payload.Contain(fresh));
    GiftCodeHandler::SavePayload(next, /*touchLocalClock=*/false);
    const GiftCodePayload again = GiftCodeHandler::GetPayload();
    FUZZ_CHECK_MSG(again.claims_history == next.claims_history, "a saved history reads back as %zu claims, not %zu",
                   again.claims_history.size(), next.claims_history.size());
    FUZZ_CHECK(KeptAside(store).size() == kept.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Debug::SetLogEnabled(false);  // every unreadable history logs an error
    TheHarness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 64 * 1024) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            CheckAnswer(text);
            break;
        case 1:
            CheckError(text);
            break;
        default:
            CheckHistory(text);
            break;
    }
    return 0;
}
