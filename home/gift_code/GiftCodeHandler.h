#pragma once
// Redeems a promotional gift code with the gift-code web service: one signed JSON claim, answered
// with the claim record and its rewards or with an error code. The handler owns the exchange and
// the claim history kept on the device ("gift_code_payload", a cloud-synced key); the game's
// subclass (RuviGiftCodeHandler) builds the request, blocks the screen while the service works,
// grants the rewards and presents the outcome.
//
// Secrets: the service's access token (jwtToken) and the signing key are settings read from
// outside the source tree (GiftCodeSettings); neither is ever logged. Without them no request is
// sent and the claim ends as an unknown error.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/net/HttpHelper.h"
#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/json/Record.h"

// The outcome of a claim, as the service's error codes are grouped for the player.
enum class EResponseStatus : int32_t {
    UnknownError = 0,
    Success = 1,
    InvalidCode = 2,
    CodeExpired = 3,
    UsageLimit = 4,
    NoInternet = 5,
    InvalidDeviceTime = 6,
};

// The service's error codes.
struct GiftCodeErrorDefine {
    static constexpr const char* CLAIM_LIMIT_REACHED = "CLAIM_LIMIT_REACHED";
    static constexpr const char* OUTSIDE_VALID_TIME_WINDOW = "OUTSIDE_VALID_TIME_WINDOW";
    static constexpr const char* CAMPAIGN_STATUS_NOT_CLAIMABLE = "CAMPAIGN_STATUS_NOT_CLAIMABLE";
    static constexpr const char* CAMPAIGN_EXPIRED = "CAMPAIGN_EXPIRED";
    static constexpr const char* CAMPAIGN_NOT_FOUND = "CAMPAIGN_NOT_FOUND";
    static constexpr const char* TIMESTAMP_EXPIRED = "TIMESTAMP_EXPIRED";
    // The constant's name and its text differ in word order: the text is what the service sends.
    static constexpr const char* MISMATCH_PLATFORM = "PLATFORM_MISMATCH";
};

// The claim request body. Field order is the wire order the service verifies.
struct GiftCodeRequestData {
    std::string user_id;
    std::string region;
    std::string platform;
    std::string timestamp;
    std::string access_token;
};
PLATFORM_RECORD(GiftCodeRequestData, user_id, region, platform, timestamp, access_token)

struct GiftCodeRewardData {
    std::string id;
    int32_t quantity = 0;
};
PLATFORM_RECORD(GiftCodeRewardData, id, quantity)

// The service's answer to an accepted claim.
struct GiftCodeResponseData {
    std::string id;
    std::string code;
    std::string user_id;
    std::string claim_time;
    std::string region;
    std::string status;
    std::string created_at;
    std::string platform;
    std::vector<GiftCodeRewardData> rewards;
};
PLATFORM_RECORD(GiftCodeResponseData, id, code, user_id, claim_time, region, status, created_at, platform,
                rewards)

// The claim ids granted on this device, oldest first. It only grows.
struct GiftCodePayload {
    std::vector<std::string> claims_history;

    bool Contain(const std::string& id) const;
    // Adds a missing id; false when it was there already.
    bool Claim(const std::string& id);
};
PLATFORM_RECORD(GiftCodePayload, claims_history)

// Where the gift-code service is and the secrets it shares with the game. A build without them
// cannot redeem; nothing secret is compiled in.
//
// Resolved at every claim: values set by Set() (the host, tests) win; otherwise the JSON file named
// by the environment variable TANGLORY_GIFT_CODE_SETTINGS, else "gift_code_settings.json" in the
// data directory, is read: {"gameOpsUrl", "claimGiftCodeUri", "jwtToken", "signingKey"}, all texts,
// each optional. A missing base address or claim path takes the default below; a missing token or
// key stays empty.
struct GiftCodeSettings {
    static constexpr const char* kEnvironmentVariable = "TANGLORY_GIFT_CODE_SETTINGS";
    static constexpr const char* kFileName = "gift_code_settings.json";
    // The claim path, with the URL-escaped code at {0}.
    static constexpr const char* kDefaultClaimUri = "/api/v1/gift-codes/{0}/claim";
    // Length of a well-formed signing key, in characters of the base64url alphabet.
    static constexpr size_t kSigningKeyLength = 64;

    std::string gameOpsUrl;  // empty: the game-ops base address of NetSettings
    std::string claimGiftCodeUri = kDefaultClaimUri;
    std::string jwtToken;
    std::string signingKey;

    // The settings in force now (see above).
    static GiftCodeSettings Resolve();
    // Reads a settings file; nullopt (with a logged reason, never a value) when it is missing or
    // unreadable.
    static std::optional<GiftCodeSettings> LoadFile(const std::filesystem::path& path);
    static void Set(GiftCodeSettings settings);
    // Forgets what Set() gave (tests call it on tear-down).
    static void Reset();
};

class GiftCodeHandler : public platform::Behaviour {
  public:
    static constexpr const char* PAYLOAD_KEY = "gift_code_payload";
    // An unreadable history is moved under this prefix + Unix seconds, never overwritten.
    static constexpr const char* CorruptPayloadPrefix = "gift_code_payload_corrupt_";
    static constexpr int kRequestTimeoutSeconds = 10;

    // ---- settings of the component; an empty text takes the value of GiftCodeSettings
    std::string gameOpsUrl;
    std::string claimGiftCodeUri;
    std::string jwtToken;
    // When above 0, every answer and error is handled this many seconds later.
    float waitingResponseTime = 0.f;
    // Time-out of the claim request in whole seconds.
    int requestTimeoutSeconds = kRequestTimeoutSeconds;

    std::function<void()> OnCompleteRewardPopUpAction;
    std::function<void()> OnStartShowRewardPopUpAction;

    // The handler of the run (the first in the loaded scenes), or none.
    static GiftCodeHandler* Instance();

    // Keeps the two actions and claims the code exactly as typed. Nothing is returned: the
    // outcome arrives through OnSuccessClaimGiftCode or OnError.
    void ClaimGiftCode(const std::string& giftCode, std::function<void()> onComplete,
                       std::function<void()> onStartShowPopUpReward);

    // The stored history; a missing one is created empty and saved at once. An unreadable one is
    // kept aside under CorruptPayloadPrefix, logged, and the history starts empty.
    static GiftCodePayload GetPayload();
    // Writes the history; touchLocalClock also marks the cloud save's local save time. Flushes.
    static void SavePayload(const GiftCodePayload& payload, bool touchLocalClock);

    // "ios", "android", or "all" on any other platform.
    static std::string GetPlatform();
    static std::string PlatformName(platform::RuntimePlatform runtime);
    // The device's two-letter region setting ("US"); "" when unknown.
    static std::string GetRegion();
    // The service's access token in force (the component's, else the setting's).
    std::string GetApiKey() const;
    void SetWaitingTime(float seconds) { waitingResponseTime = seconds; }

    // base64url, without "=", of HMAC-SHA256("v1|" + jwtToken + "|" + timestamp) under the key's
    // UTF-8 bytes.
    static std::string AccessToken(std::string_view signingKey, std::string_view jwtToken,
                                   std::string_view timestamp);
    // 64 characters of the base64url alphabet.
    static bool IsWellFormedSigningKey(std::string_view key);
    // The claim address: base + claim path with the URL-escaped code at {0}.
    static std::string BuildClaimUrl(const std::string& base, const std::string& claimUri,
                                     const std::string& code);

  protected:
    virtual GiftCodeRequestData GetRequestData() = 0;
    virtual void OnStartClaimGiftCode() = 0;
    virtual void OnSuccessClaimGiftCode(const GiftCodeResponseData& answer) = 0;
    virtual void OnError(const ErrorResponse& error) = 0;

    // The signing key in force (a setting only).
    const std::string& SigningKey() const { return signingKey_; }

  private:
    void OnCompleteClaimGiftCode(const ApiResponse<GiftCodeResponseData>& answer);
    void Deliver(std::function<void()> handler);
    platform::Routine WaitThen(float seconds, std::function<void()> handler);
    // The bearer token must not cross the network in clear: https, or http to this machine only.
    static bool IsAllowedEndpoint(const std::string& url);

    std::string signingKey_;
};
