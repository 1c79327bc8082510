#pragma once
// The gift-code service of a `simulate` session: a stand-in of the promotional-code web service that
// answers its own origin (kOrigin) in process through the platform's HTTP layer. The answer is
// made on the main thread and comes back through the main-thread queue, so a claim is answered a
// fixed number of frames after it was sent and a month repeats byte for byte.
//
// It checks a claim as the service does before looking at the code: POST to the claim path
// (GiftCodeSettings::kDefaultClaimUri), the bearer token, a JSON body whose keys are exactly
// user_id, region, platform, timestamp, access_token in that order (all texts, the timestamp decimal
// Unix milliseconds), and an access token that is the base64url (no "=") HMAC-SHA256 of
// "v1|" + token + "|" + timestamp under the shared key. A claim that fails a check is answered 401
// {"error", "error_code": "INVALID_SIGNATURE"}; a timestamp more than kTimestampToleranceSeconds
// from the service's clock (the device clock plus the run's trusted-time offset) 400
// TIMESTAMP_EXPIRED. Then the code: unknown 404 CAMPAIGN_NOT_FOUND, outside its window (by the
// service's clock) 410 CAMPAIGN_EXPIRED, its usage limit reached or already claimed by this user
// 409 CLAIM_LIMIT_REACHED; else 200 with the claim record: {"id", "code", "user_id", "claim_time",
// "region", "status": "claimed", "created_at", "platform", "rewards": [{"id", "quantity"}]}. The
// claim id is the same for a user and a code, as the service keeps one claim per user.
//
// The token and the signing key are the stand-in's own, drawn from the run's seed, and handed to
// the game in process (GiftCodeSettings::Set) for the life of the object: never written to a
// file, printed or logged. The claims it accepted are kept for its life (one session).
// Internal to the host.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {
struct HttpRequest;
struct HttpResponse;
}  // namespace platform

namespace tanglory {

// A code of the stand-in's table (chosen values: the README's content table lists them).
struct StandInGiftCode {
    const char* code;
    // The window, Unix seconds (UTC), start included, end excluded.
    int64_t validFrom;
    int64_t validUntil;
    // Claims the campaign takes from all players; how many it has had before this run.
    int32_t usageLimit;
    int32_t usedBefore;
    // Service reward ids and quantities.
    std::vector<std::pair<const char*, int32_t>> rewards;
};

// The promotional code the month's player types, and the failing ones of the table.
inline constexpr const char* kPromotionCode = "TANGLORY100";
inline constexpr const char* kUsedUpCode = "FIRST1000";
inline constexpr const char* kExpiredCode = "SUMMER26";
// The promotional code as a hurried thumb types it: no such code.
inline constexpr const char* kMistypedCode = "TANGLROY100";

const std::vector<StandInGiftCode>& StandInGiftCodes();

class GiftCodeStandIn {
  public:
    static constexpr const char* kOrigin = "https://gift-codes.tanglory.invalid";
    static constexpr int64_t kTimestampToleranceSeconds = 300;

    // seed: draws the token and the key; serviceOffsetSeconds: the service's clock ahead of the
    // device's (the trusted-time offset of the run). Routes the origin and sets the game's
    // gift-code settings; the destructor takes both back. Not reachable (a phone without network):
    // the game keeps its settings, but every claim fails as an unresolvable host does, unanswered.
    GiftCodeStandIn(uint64_t seed, int64_t serviceOffsetSeconds, bool reachable = true);
    ~GiftCodeStandIn();
    GiftCodeStandIn(const GiftCodeStandIn&) = delete;
    GiftCodeStandIn& operator=(const GiftCodeStandIn&) = delete;

    // The answer to one request (what the route answers; public for the tests).
    platform::HttpResponse Answer(const platform::HttpRequest& request);
    // The phone loses its network: the claims from now on reach nothing.
    void LoseNetwork();
    // Requests that met no network, and those the service answered.
    int Unreached() const;
    int Answered() const;
    // Claims refused by a check, with the reason, oldest first.
    const std::vector<std::string>& Refusals() const;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace tanglory
