/*
 * Claims pass through a chain of local checks before one HTTP post goes out, and the answer
 * callbacks end the wait. ClaimGiftCode normalizes the code, looks it up in the stored history and
 * checks the endpoint and token, which are process-wide settings shared by every handler and must
 * be set before a claim. An accepted claim runs the virtual OnSuccessClaimGiftCode, which rewrites
 * the history in the device store, and then the caller's onSuccess. The derived handler adds a
 * background cloud sync to that step.
 */
#include "home/giftcode/GiftCodeHandler.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SystemInfo.h"
#include "platform/store/DeviceStore.h"
#include "player_data/account/AuthService.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/cloud/LocalSaveClock.h"

namespace {
std::string& EndpointSetting() {
    // A function-local static is built on first use, so a setter called during start-up never
    // meets an unconstructed string.
    static std::string url;
    return url;
}
std::string& TokenSetting() {
    static std::string token;
    return token;
}
bool StartsWith(const std::string& text, const char* prefix) {
    // Searching backwards from position 0 can only match at the very start, so the rest of the
    // text is not scanned.
    return text.rfind(prefix, 0) == 0;
}
}  // namespace

bool GiftCodePayload::HasClaimed(const std::string& code) const {
    return std::find(claims_history.begin(), claims_history.end(), code) != claims_history.end();
}

void GiftCodeHandler::SetEndpoint(std::string url) {
    EndpointSetting() = std::move(url);
}
const std::string& GiftCodeHandler::Endpoint() {
    return EndpointSetting();
}
void GiftCodeHandler::SetSignedToken(std::string token) {
    TokenSetting() = std::move(token);
}
bool GiftCodeHandler::HasSignedToken() {
    return !TokenSetting().empty();
}
void GiftCodeHandler::ResetSettings() {
    EndpointSetting().clear();
    TokenSetting().clear();
}

bool GiftCodeHandler::EndpointAllowed(const std::string& url) {
    // The bearer token must not travel in clear to another machine.
    return StartsWith(url, "https://") || StartsWith(url, "http://127.0.0.1") || StartsWith(url, "http://localhost");
}

std::string GiftCodeHandler::NormalizeCode(const std::string& raw) {
    const auto first = raw.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = raw.find_last_not_of(" \t\r\n");
    std::string code = raw.substr(first, last - first + 1);
    // The limit counts the trimmed text: 32 characters pass and 33 give an empty result, whatever
    // blanks surrounded them.
    if (code.size() > MaxCodeLength) return {};
    for (char& c : code) {
        // std::isalnum and std::toupper are undefined for negative values, which a plain char can
        // hold for non-ASCII bytes. For example, "  ab-12\n" is trimmed to "ab-12" and becomes
        // "AB-12", while "ab 12" is rejected for its inner space.
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '-' && c != '_') return {};
        c = static_cast<char>(std::toupper(u));
    }
    return code;
}

bool GiftCodeHandler::ClaimGiftCode(const std::string& rawCode,
                                    std::function<void(const GiftCodeClaimResponse&)> onSuccess,
                                    std::function<void(const ErrorResponse&)> onError) {
    // Reports a refusal synchronously, before ClaimGiftCode returns, and yields the false it
    // returns. It captures by reference, so it must not outlive this call.
    auto refuse = [&](const char* message, const char* code) {
        platform::Debug::LogWarning(std::string("[GiftCode] claim refused: ") + message);
        if (onError) onError(ErrorResponse(message, code));
        return false;
    };
    if (claiming_) return refuse("a claim is already waiting", Busy);
    const std::string code = NormalizeCode(rawCode);
    if (code.empty()) return refuse("the code is empty or malformed", InvalidCode);
    // The history holds normalized codes, so the lookup has to use the normalized form: "ab-12"
    // typed after "AB-12" was redeemed is refused without a request.
    if (LoadPayload().HasClaimed(code)) return refuse("the code was already redeemed here", AlreadyClaimed);
    const std::string& url = Endpoint();
    if (url.empty() || !EndpointAllowed(url)) return refuse("no usable gift-code endpoint is set", NotConfigured);
    if (!HasSignedToken()) return refuse("no gift-code token is set", NotConfigured);

    GiftCodeRequest request;
    request.code = code;
    request.deviceId = platform::SystemInfo::deviceUniqueIdentifier();
    // A player who is not signed in still claims, with an empty userId.
    request.userId = AuthService::Instance().Uid().value_or("");
    // Set before the coroutine starts, so that a further call is refused with Busy until one of
    // the two callbacks clears it.
    claiming_ = true;
    platform::Debug::Log("[GiftCode] claim sent");
    request_ = StartCoroutine(HttpHelper::Post<GiftCodeRequest, GiftCodeClaimResponse, ErrorResponse>(
        url, std::move(request), TokenSetting(),
        [this, code, onSuccess](ApiResponse<GiftCodeClaimResponse> answer) {
            // Cleared before any callback runs, so onSuccess may start the next claim itself.
            claiming_ = false;
            // An accepted answer without data becomes an empty response, which then takes the code
            // that was sent. The history records the sent code in either case.
            GiftCodeClaimResponse response = answer.data.value_or(GiftCodeClaimResponse{});
            if (response.code.empty()) response.code = code;
            platform::Debug::Log("[GiftCode] claim accepted");
            OnSuccessClaimGiftCode(code, response);
            if (onSuccess) onSuccess(response);
        },
        [this, onError](ErrorResponse error) {
            claiming_ = false;
            platform::Debug::LogWarning("[GiftCode] claim failed: " + error.error_code);
            if (onError) onError(error);
        },
        TimeoutSeconds));
    return true;
}

GiftCodePayload GiftCodeHandler::LoadPayload() {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) return {};
    const std::string text = store->GetString(PayloadKey, "");
    if (text.empty()) return {};
    try {
        return platform::JsonUtility::FromJson<GiftCodePayload>(text);
    } catch (const std::exception& e) {
        // A damaged payload is kept in the store (nothing overwrites it until the next redeem).
        platform::Debug::LogError(std::string("[GiftCode] stored payload unreadable: ") + e.what());
        return {};
    }
}

void GiftCodeHandler::SavePayload(const GiftCodePayload& payload, bool touchLocalClock) {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    // Returning here also leaves the save clock alone, so it is not stamped for progress that was
    // never stored.
    if (!store) {
        platform::Debug::LogError("[GiftCode] no device store: payload not saved");
        return;
    }
    store->SetString(PayloadKey, platform::JsonUtility::ToJson(payload));
    store->Save();
    if (touchLocalClock) LocalSaveClock::TouchUtcNow();
}

void GiftCodeHandler::OnSuccessClaimGiftCode(const std::string& code, const GiftCodeClaimResponse&) {
    // Reads the history afresh, since the store may have changed while the request was waiting. A
    // code already listed is not added twice, but the payload is still saved and the clock
    // touched.
    GiftCodePayload payload = LoadPayload();
    if (!payload.HasClaimed(code)) payload.claims_history.push_back(code);
    SavePayload(payload, /*touchLocalClock=*/true);
}

void RuviGiftCodeHandler::OnSuccessClaimGiftCode(const std::string& code, const GiftCodeClaimResponse& response) {
    // The base call comes first so that the code is in the device store before the cloud sync is
    // started.
    GiftCodeHandler::OnSuccessClaimGiftCode(code, response);
    CloudSyncService::SyncCloudInBackground(SyncReason::SaveTrigger);
}
