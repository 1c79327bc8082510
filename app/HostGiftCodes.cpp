/*
 * Answers gift-code claims in process, so the game's own HTTP call gets its reply without leaving
 * the program. The constructor draws a token and a key from the seed, routes kOrigin to a handler
 * and gives the same three values to GiftCodeSettings, so that game and service agree. A routed
 * request either fails as unreachable or goes to Impl::Answer, which checks route, method,
 * signature, time, code, window and limit in that order and records the claim only when all pass.
 * The handler holds the shared Impl weakly.
 */
#include "HostGiftCodes.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include "HostMix.h"
#include "home/gift_code/GiftCodeHandler.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/PercentEncoding.h"
#include "platform/engine/Task.h"
#include "platform/json/Json.h"
#include "platform/net/InProcessHttp.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"

namespace tanglory {

namespace {

// 2026-01-01, 2026-06-01, 2026-10-01, 2027-01-01 and 2027-07-01 00:00 UTC.
constexpr int64_t k20260101 = 1767225600;
constexpr int64_t k20260601 = 1780272000;
constexpr int64_t k20261001 = 1790812800;
constexpr int64_t k20270101 = 1798761600;
constexpr int64_t k20270701 = 1814400000;

// base64url of n bytes drawn from the state: 4 characters per 3 bytes.
std::string Drawn(uint64_t& state, size_t bytes) {
    platform::Bytes raw;
    raw.reserve(bytes);
    while (raw.size() < bytes) {
        // Each draw gives 8 bytes, lowest first, whatever the machine's byte order; the size test
        // in the inner loop drops what the last draw has over. 24 bytes take 3 draws and become 32
        // characters. The state moves on in the caller, so a second call continues the sequence.
        const uint64_t word = NextDraw(state);
        for (int i = 0; i < 8 && raw.size() < bytes; ++i) raw.push_back(uint8_t(word >> (8 * i)));
    }
    return platform::Base64UrlEncode(platform::ByteView(raw), false);
}

platform::HttpResponse Reply(int32_t status, const std::string& body) {
    return platform::InProcessHttp::Answer(status, body, "application/json");
}

platform::HttpResponse Refuse(int32_t status, const std::string& why, const char* code) {
    return Reply(status, platform::CompactText(platform::JsonDocument{{"error", why}, {"error_code", code}}));
}

std::string OText(int64_t unixSeconds) {
    return platform::DateTimeOffset(platform::DateTime::FromUnixTimeSeconds(unixSeconds)).ToString("o");
}

}  // namespace

const std::vector<StandInGiftCode>& StandInGiftCodes() {
    // Built once and kept for the program's life, so iterators into it stay valid. The used-up row
    // has usedBefore equal to usageLimit, 1000 of 1000, so its first claim already meets the
    // limit; the expired row's window ends at the second the promotional one opens.
    static const std::vector<StandInGiftCode> codes{
        {kPromotionCode, k20261001, k20270701, 100000, 0, {{"REWARD_COIN", 100}, {"REWARD_HAMMER_BOOSTER", 1}}},
        {kUsedUpCode, k20260101, k20270101, 1000, 1000, {{"REWARD_COIN", 500}}},
        {kExpiredCode, k20260601, k20261001, 100000, 0, {{"REWARD_COIN", 200}, {"REWARD_CLEAN_BOOSTER", 1}}},
    };
    return codes;
}

struct GiftCodeStandIn::Impl {
    std::string token;
    std::string key;
    int64_t offsetSeconds = 0;
    // "code|user" of every accepted claim, and the claims per code, in this run.
    std::set<std::string> claimed;
    std::map<std::string, int32_t> claims;
    std::vector<std::string> refusals;
    // Without network the phone's claims reach nothing: each fails as an unresolvable host, and
    // the service never sees it.
    bool reachable = true;
    int unreached = 0;
    int answered = 0;

    // Empty when the claim is the service's to read; else why it is not.
    std::string Check(const platform::HttpRequest& request, std::string& timestamp) const {
        if (request.GetHeader("Authorization").value_or("") != "Bearer " + token) return "bearer token";
        if (request.GetHeader("Content-Type").value_or("").rfind("application/json", 0) != 0) return "content type";
        auto body = platform::TryParseOrderedJson(request.body);
        if (!body || !body->is_object()) return "body is no JSON object";
        static const char* const kOrder[] = {"user_id", "region", "platform", "timestamp", "access_token"};
        // Counts the keys against kOrder as the ordered JSON yields them. A sixth key stops at i
        // >= 5 before kOrder is read past its end; a body with only the first four leaves i at 4
        // and is caught after the loop.
        size_t i = 0;
        for (auto it = body->begin(); it != body->end(); ++it, ++i) {
            if (i >= 5 || it.key() != kOrder[i]) return "key order";
            if (!it.value().is_string()) return "key " + it.key() + " is no text";
        }
        if (i != 5) return "missing keys";
        timestamp = (*body)["timestamp"].get<std::string>();
        // At most 18 digits: even 999999999999999999 fits int64_t, so the from_chars in Answer can
        // neither overflow nor meet a sign or a letter.
        if (timestamp.empty() || timestamp.size() > 18 || timestamp.find_first_not_of("0123456789") != std::string::npos)
            return "timestamp";
        // The service signs as the game does: one formula, kept by the game's handler.
        if ((*body)["access_token"].get<std::string>() != GiftCodeHandler::AccessToken(key, token, timestamp))
            return "signature";
        return {};
    }

    platform::HttpResponse Answer(const platform::HttpRequest& request);
};

GiftCodeStandIn::GiftCodeStandIn(uint64_t seed, int64_t serviceOffsetSeconds, bool reachable)
    : impl_(std::make_shared<Impl>()) {
    impl_->reachable = reachable;
    uint64_t state = seed ^ 0x61F7C0DEull;
    // Token and key come from one state in this order; swapping the two draws would change both
    // for a given seed.
    impl_->token = "standin." + Drawn(state, 24);
    impl_->key = Drawn(state, 48);  // 64 characters of the base64url alphabet
    impl_->offsetSeconds = serviceOffsetSeconds;
    // The route must not keep Impl alive: a request handled after its end finds the lock empty and
    // gets the 503.
    std::weak_ptr<Impl> weak = impl_;
    platform::InProcessHttp::Register(kOrigin, [weak](const platform::HttpRequest& request) {
        auto live = weak.lock();
        if (live && !live->reachable) {
            ++live->unreached;
            platform::HttpResponse response;
            response.result = platform::HttpResult::ConnectionError;
            response.error = "Could not resolve host: " + std::string(*platform::InProcessHttp::HostOf(kOrigin));
            return platform::Task<platform::HttpResponse>::FromResult(std::move(response));
        }
        if (live) ++live->answered;
        return platform::Task<platform::HttpResponse>::FromResult(
            live ? live->Answer(request) : Refuse(503, "the service is gone", "UNAVAILABLE"));
    });
    GiftCodeSettings settings;
    settings.gameOpsUrl = kOrigin;
    settings.jwtToken = impl_->token;
    settings.signingKey = impl_->key;
    GiftCodeSettings::Set(std::move(settings));
}

GiftCodeStandIn::~GiftCodeStandIn() {
    // Route and settings are shared by the whole process, so two of these objects must not
    // overlap: the first to end would take both from the other.
    platform::InProcessHttp::Unregister(kOrigin);
    GiftCodeSettings::Reset();
}

void GiftCodeStandIn::LoseNetwork() {
    impl_->reachable = false;
}

int GiftCodeStandIn::Unreached() const {
    return impl_->unreached;
}

int GiftCodeStandIn::Answered() const {
    return impl_->answered;
}

const std::vector<std::string>& GiftCodeStandIn::Refusals() const {
    return impl_->refusals;
}

platform::HttpResponse GiftCodeStandIn::Answer(const platform::HttpRequest& request) {
    // Goes straight to Impl, past the network test, so neither reachable nor the two counters play
    // a part here.
    return impl_->Answer(request);
}

platform::HttpResponse GiftCodeStandIn::Impl::Answer(const platform::HttpRequest& request) {
    Impl& s = *this;
    // The path after the origin: "/api/v1/gift-codes/<code>/claim".
    const std::string origin = kOrigin;
    std::string path = request.url.rfind(origin, 0) == 0 ? request.url.substr(origin.size()) : std::string();
    if (auto query = path.find('?'); query != std::string::npos) path.resize(query);
    const std::string claimUri = GiftCodeSettings::kDefaultClaimUri;
    const size_t at = claimUri.find("{0}");
    const std::string head = claimUri.substr(0, at), tail = claimUri.substr(at + 3);
    // The length test comes first: it refuses an empty code and keeps the subtraction in compare
    // from going below zero.
    if (path.size() <= head.size() + tail.size() || path.rfind(head, 0) != 0 ||
        path.compare(path.size() - tail.size(), tail.size(), tail) != 0)
        return Refuse(404, "no such route", "NOT_FOUND");
    if (request.method != "POST") return Refuse(405, "method not allowed", "METHOD_NOT_ALLOWED");
    const std::string escapedCode = path.substr(head.size(), path.size() - head.size() - tail.size());

    std::string timestamp;
    if (std::string why = s.Check(request, timestamp); !why.empty()) {
        s.refusals.push_back(why);
        return Refuse(401, "the claim is not signed by the game: " + why, "INVALID_SIGNATURE");
    }
    const int64_t nowSeconds = platform::DeviceClock::UtcNow().ToUnixTimeSeconds() + s.offsetSeconds;
    int64_t sentMs = 0;
    std::from_chars(timestamp.data(), timestamp.data() + timestamp.size(), sentMs);
    // Whole seconds are compared and the edge passes: a claim 300 seconds off, early or late, is
    // taken, one 301 off is refused.
    if (std::abs(sentMs / 1000 - nowSeconds) > kTimestampToleranceSeconds)
        return Refuse(400, "the claim's time is too far from the service's", "TIMESTAMP_EXPIRED");

    const auto& codes = StandInGiftCodes();
    const auto found = std::find_if(codes.begin(), codes.end(), [&escapedCode](const StandInGiftCode& row) {
        // The table's code is escaped for the comparison instead of unescaping the path's, so the
        // match is exact, case included.
        return platform::EscapeUrlComponent(row.code) == escapedCode;
    });
    if (found == codes.end()) return Refuse(404, "no campaign has this code", "CAMPAIGN_NOT_FOUND");
    // At k20261001 exactly, the expired code is refused and the promotional one is accepted.
    if (nowSeconds < found->validFrom || nowSeconds >= found->validUntil)
        return Refuse(410, "the campaign is over", "CAMPAIGN_EXPIRED");
    // Check has parsed this same body and found its five texts, so no test is repeated before the
    // dereference.
    const auto body = platform::TryParseOrderedJson(request.body);
    const std::string user = (*body)["user_id"].get<std::string>();
    const std::string claimKey = std::string(found->code) + "|" + user;
    // The first lookup of a code in claims creates it at 0. With usedBefore 1000 and a limit of
    // 1000 the sum is at the limit at once; below the limit, a second claim by the same user is
    // stopped by claimed.
    if (found->usedBefore + s.claims[found->code] >= found->usageLimit || s.claimed.count(claimKey))
        return Refuse(409, "the code has been claimed as often as it may be", "CLAIM_LIMIT_REACHED");
    s.claimed.insert(claimKey);
    ++s.claims[found->code];

    platform::OrderedJson rewards = platform::OrderedJson::array();
    for (const auto& [id, quantity] : found->rewards) rewards.push_back({{"id", id}, {"quantity", quantity}});
    const platform::OrderedJson answer{
        {"id", "claim-" + platform::Sha256Hex(claimKey).substr(0, 24)},
        {"code", found->code},
        {"user_id", user},
        {"claim_time", OText(nowSeconds)},
        {"region", (*body)["region"].get<std::string>()},
        {"status", "claimed"},
        {"created_at", OText(found->validFrom)},
        {"platform", (*body)["platform"].get<std::string>()},
        {"rewards", rewards},
    };
    return Reply(200, platform::CompactText(answer));
}

}  // namespace tanglory
