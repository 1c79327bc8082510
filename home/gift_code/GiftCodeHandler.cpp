/*
 * Resolves the endpoint and credentials, posts one claim and sorts the answer into a success or an
 * error hook that a subclass implements. ClaimGiftCode stores the two callbacks and the signing
 * key, calls the start hook, then checks its input before it asks the subclass for the body and
 * starts the HTTP coroutine. Answers and errors pass through Deliver, which may delay them. The
 * claim history in the device store is read before a success is accepted; adding the new id and
 * saving it is left to the subclass. Callbacks and key are single members, so one claim at a time
 * is assumed.
 */
#include "home/gift_code/GiftCodeHandler.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "framework/net/NetSettings.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/PercentEncoding.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/json/Json.h"
#include "platform/localization/Region.h"
#include "platform/store/DeviceStore.h"
#include "player_data/cloud/LocalSaveClock.h"

namespace {

// Holds what Set gave in a function-local static, built at first use and so independent of the
// initialization order of other globals. While it is empty, Resolve goes on to the files.
std::optional<GiftCodeSettings>& Override() {
    static std::optional<GiftCodeSettings> settings;
    return settings;
}

// substr clamps its length, so a text shorter than the prefix compares unequal instead of being
// read past its end.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// A history is readable when it is an object whose "claims_history", if present, is an array of
// texts. Anything else is somebody else's data or damage: it must not be written over.
std::optional<GiftCodePayload> ParsePayload(const std::string& text, std::string& why) {
    std::optional<platform::JsonDocument> document = platform::TryParseJson(text, &why);
    if (!document) return std::nullopt;
    if (!document->is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    GiftCodePayload payload;
    auto history = document->find("claims_history");
    // A missing or null list is an empty history, not damage: {} gives a payload with no ids.
    if (history == document->end() || history->is_null()) return payload;
    if (!history->is_array()) {
        why = "claims_history is not an array";
        return std::nullopt;
    }
    for (const auto& id : *history) {
        // One entry of another type rejects the whole history: ["a", 5] gives nullopt, not a list
        // with just "a", and GetPayload then keeps the original text aside.
        if (!id.is_string()) {
            why = "claims_history holds a value that is not a text";
            return std::nullopt;
        }
        payload.claims_history.push_back(id.get<std::string>());
    }
    return payload;
}

}  // namespace

// ---- the claim history ----

bool GiftCodePayload::Contain(const std::string& id) const {
    return std::find(claims_history.begin(), claims_history.end(), id) != claims_history.end();
}

// Changes only this copy in memory; the id is stored once the caller hands the payload to
// SavePayload.
bool GiftCodePayload::Claim(const std::string& id) {
    if (Contain(id)) return false;
    claims_history.push_back(id);
    return true;
}

// ---- settings ----

std::optional<GiftCodeSettings> GiftCodeSettings::LoadFile(const std::filesystem::path& path) {
    std::optional<platform::JsonDocument> document = platform::LoadSettingsObject(path, "[GiftCode]");
    if (!document) return std::nullopt;
    GiftCodeSettings settings;
    if (auto v = platform::TryGetString(*document, "gameOpsUrl")) settings.gameOpsUrl = *v;
    // An empty path is ignored so that the default claim path stays. The other three may become
    // empty, which ClaimGiftCode treats as not given.
    if (auto v = platform::TryGetString(*document, "claimGiftCodeUri"); v && !v->empty())
        settings.claimGiftCodeUri = *v;
    if (auto v = platform::TryGetString(*document, "jwtToken")) settings.jwtToken = *v;
    if (auto v = platform::TryGetString(*document, "signingKey")) settings.signingKey = *v;
    return settings;
}

GiftCodeSettings GiftCodeSettings::Resolve() {
    if (Override()) return *Override();
    // A variable set to an empty text counts as unset, and the search goes on to the data
    // directory.
    if (const char* named = std::getenv(kEnvironmentVariable); named && *named) {
        if (auto settings = LoadFile(named)) return *settings;
        platform::Debug::LogWarning(std::string("[GiftCode] ") + kEnvironmentVariable +
                                    " names no readable settings file");
        // A named file that cannot be read ends the search, so a wrong path does not silently pick
        // up the file in the data directory. The signing key is empty in these defaults, so
        // ClaimGiftCode then sends nothing.
        return {};
    }
    const std::filesystem::path& dataDir = platform::Application::persistentDataPath();
    // With an empty directory the joined path would be the bare file name, looked up in the
    // working directory.
    if (!dataDir.empty()) {
        if (auto settings = LoadFile(dataDir / kFileName)) return *settings;
    }
    return {};
}

void GiftCodeSettings::Set(GiftCodeSettings settings) {
    Override() = std::move(settings);
}

void GiftCodeSettings::Reset() {
    Override().reset();
}

// ---- the handler ----

GiftCodeHandler* GiftCodeHandler::Instance() {
    return platform::FindObjectOfType<GiftCodeHandler>();
}

std::string GiftCodeHandler::PlatformName(platform::RuntimePlatform runtime) {
    switch (runtime) {
        case platform::RuntimePlatform::IPhonePlayer:
            return "ios";
        case platform::RuntimePlatform::Android:
            return "android";
        default:
            return "all";
    }
}

std::string GiftCodeHandler::GetPlatform() {
    return PlatformName(platform::Application::platform());
}

std::string GiftCodeHandler::GetRegion() {
    return platform::Region::Current();
}

// Must keep the same precedence as the token in ClaimGiftCode: the request is signed over this
// one, while the other is handed to Post.
std::string GiftCodeHandler::GetApiKey() const {
    return jwtToken.empty() ? GiftCodeSettings::Resolve().jwtToken : jwtToken;
}

std::string GiftCodeHandler::AccessToken(std::string_view signingKey, std::string_view token,
                                         std::string_view timestamp) {
    // For token T and timestamp 1700 the signed message is v1|T|1700. The version, order and
    // separators are part of what is signed, so changing them changes every signature.
    std::string message = "v1|";
    message.append(token).append("|").append(timestamp);
    return platform::Base64UrlEncode(platform::ByteView(platform::HmacSha256(signingKey, message)),
                                     /*padding=*/false);
}

bool GiftCodeHandler::IsWellFormedSigningKey(std::string_view key) {
    if (key.size() != GiftCodeSettings::kSigningKeyLength) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

std::string GiftCodeHandler::BuildClaimUrl(const std::string& base, const std::string& claimUri,
                                           const std::string& code) {
    // A plain substitution: the path comes from a setting and must never be read as a format.
    std::string path = claimUri;
    // Escaping keeps a character such as / or ? in a typed code from changing the path: with the
    // default path, the code AB/1 gives /api/v1/gift-codes/AB%2F1/claim.
    const std::string escaped = platform::EscapeUrlComponent(code);
    // Only the first {0} is replaced; a path without one is used as it is.
    if (auto at = path.find("{0}"); at != std::string::npos) path.replace(at, 3, escaped);
    return base + path;
}

bool GiftCodeHandler::IsAllowedEndpoint(const std::string& url) {
    return StartsWith(url, "https://") || StartsWith(url, "http://127.0.0.1:") ||
           StartsWith(url, "http://127.0.0.1/") || StartsWith(url, "http://localhost:") ||
           StartsWith(url, "http://localhost/");
}

// The handler is taken by value so that the coroutine owns it; a reference would dangle once
// Deliver returns, before the wait is over.
platform::Routine GiftCodeHandler::WaitThen(float seconds, std::function<void()> handler) {
    co_await platform::WaitForSeconds{seconds};
    handler();
}

void GiftCodeHandler::Deliver(std::function<void()> handler) {
    if (waitingResponseTime > 0.f) {
        StartCoroutine(WaitThen(waitingResponseTime, std::move(handler)));
    } else {
        // With the default wait of 0 the handler runs inside the caller's stack, so an empty code
        // can reach OnError before ClaimGiftCode returns.
        handler();
    }
}

void GiftCodeHandler::ClaimGiftCode(const std::string& giftCode, std::function<void()> onComplete,
                                    std::function<void()> onStartShowPopUpReward) {
    OnCompleteRewardPopUpAction = std::move(onComplete);
    OnStartShowRewardPopUpAction = std::move(onStartShowPopUpReward);

    const GiftCodeSettings settings = GiftCodeSettings::Resolve();
    // The first non-empty address wins: the component's, then the setting's, then the one from
    // NetSettings.
    const std::string base = !gameOpsUrl.empty()            ? gameOpsUrl
                             : !settings.gameOpsUrl.empty() ? settings.gameOpsUrl
                                                            : NetSettings::GameOpsBaseUrl();
    const std::string uri = !claimGiftCodeUri.empty() ? claimGiftCodeUri : settings.claimGiftCodeUri;
    const std::string token = jwtToken.empty() ? settings.jwtToken : jwtToken;
    // Kept in a member because GetRequestData, called further down, reads it through SigningKey()
    // to sign the body.
    signingKey_ = settings.signingKey;

    // Errors found here and errors reported by Post share this path and so get the same delay. The
    // error is moved into the closure because it must outlive this call when Deliver waits.
    auto onError = [this](ErrorResponse error) {
        Deliver([this, error = std::move(error)] { OnError(error); });
    };

    const std::string url = BuildClaimUrl(base, uri, giftCode);
    // Runs before the checks so that the early errors below also have a start to pair with: the
    // subclass opens its wait here and ends it in the outcome hooks.
    OnStartClaimGiftCode();

    // Uses the code for an unknown campaign, so the player gets the invalid-code message without a
    // request being made.
    if (giftCode.empty()) {
        onError(ErrorResponse("Gift Code is empty", GiftCodeErrorDefine::CAMPAIGN_NOT_FOUND));
        return;
    }
    // Nothing is sent that the service could not verify or that would expose the token.
    if (token.empty() || !IsWellFormedSigningKey(signingKey_) || !IsAllowedEndpoint(url)) {
        // Reports only the first failed check: with both token and key missing, the log mentions
        // just the token.
        platform::Debug::LogError(std::string("[GiftCode] redeeming is not configured: ") +
                                  (token.empty() ? "no access token"
                                   : !IsWellFormedSigningKey(signingKey_)
                                       ? "no well-formed signing key"
                                       : "the endpoint is neither https nor loopback"));
        onError(ErrorResponse("Gift code service is not configured", ErrorCodeDefine::UnknownError));
        return;
    }

    // Built after the checks because the body is signed with the key and token tested above and
    // carries the time of signing.
    GiftCodeRequestData body = GetRequestData();

    StartCoroutine(HttpHelper::Post<GiftCodeRequestData, GiftCodeResponseData, ErrorResponse>(
        url, std::move(body), token,
        [this](ApiResponse<GiftCodeResponseData> answer) {
            Deliver([this, answer = std::move(answer)] { OnCompleteClaimGiftCode(answer); });
        },
        onError, requestTimeoutSeconds));
}

void GiftCodeHandler::OnCompleteClaimGiftCode(const ApiResponse<GiftCodeResponseData>& answer) {
    // A success status with nothing in it carries no claim: it must not be read as one.
    if (!answer.data) {
        platform::Debug::LogError("Claim GiftCode status : " + std::to_string(answer.status) +
                                  ", empty answer");
        OnError(ErrorResponse("Empty answer", ErrorCodeDefine::UnknownError));
        return;
    }
    const GiftCodeResponseData& data = *answer.data;
    platform::Debug::Log("Claim GiftCode status : " + std::to_string(answer.status) + ", claim_time: " +
                         data.claim_time + " data: " + platform::JsonUtility::ToJson(data));
    // Granted only for an accepted claim never granted here before: a replayed or repeated answer
    // for a known id must not pay twice.
    if (data.status != "claimed" || data.id.empty() || GetPayload().Contain(data.id)) {
        OnError(ErrorResponse("Already claim", GiftCodeErrorDefine::CLAIM_LIMIT_REACHED));
        return;
    }
    OnSuccessClaimGiftCode(data);
}

GiftCodePayload GiftCodeHandler::GetPayload() {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) {
        platform::Debug::LogError("[GiftCode] no device store: the claim history reads empty");
        return {};
    }
    std::string why;
    // Runs before the text is read. A non-empty result names the key the old value was kept under,
    // and the method then goes on to an empty history.
    const std::string moved = store->KeepAsideIfNotText(PAYLOAD_KEY, CorruptPayloadPrefix, &why);
    if (!moved.empty()) {
        platform::Debug::LogError("[GiftCode] claim history unreadable (" + why + "), kept as " + moved);
    } else if (store->HasKey(PAYLOAD_KEY)) {
        const std::string text = store->GetString(PAYLOAD_KEY, "");
        if (auto payload = ParsePayload(text, why)) return *payload;
        // The damaged text is put aside first, because the empty history saved below overwrites
        // the key.
        const std::string kept = store->KeepAside(CorruptPayloadPrefix, text);
        platform::Debug::LogError("[GiftCode] claim history unreadable (" + why + "), kept as " + kept);
    }
    GiftCodePayload empty;
    // Creating an empty history is not player progress, so it must not mark the local save as
    // changed.
    SavePayload(empty, /*touchLocalClock=*/false);
    return empty;
}

// Replaces the whole stored list, so a caller must start from GetPayload and add to it; a payload
// built from nothing would drop the ids already kept.
void GiftCodeHandler::SavePayload(const GiftCodePayload& payload, bool touchLocalClock) {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) {
        platform::Debug::LogError("[GiftCode] no device store: the claim history is not saved");
        return;
    }
    store->SetString(PAYLOAD_KEY, platform::JsonUtility::ToJson(payload));
    if (touchLocalClock) LocalSaveClock::TouchUtcNow();
    store->Save();
}
