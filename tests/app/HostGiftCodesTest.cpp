// The simulation's gift-code service: it checks a claim's token and signature before it reads the
// code, and answers the codes of its table in the service's wire format.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "HostGiftCodes.h"
#include "home/gift_code/GiftCodeHandler.h"
#include "platform/json/Json.h"
#include "platform/net/Http.h"
#include "platform/net/InProcessHttp.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"

namespace {

using tanglory::GiftCodeStandIn;

class HostGiftCodesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // 2026-11-05 10:00 UTC: inside the promotion's window, after the expired one's.
        platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(1793872800));
    }
    // The clock override is static state, so leaving it set would pin the time for later tests in
    // the same process.
    void TearDown() override { platform::DeviceClock::Reset(); }

    // A claim as the game sends it, signed with the settings the stand-in handed to the game.
    static platform::HttpRequest Claim(const std::string& code, const std::string& user = "u-1",
                                       int64_t skewSeconds = 0) {
        const GiftCodeSettings settings = GiftCodeSettings::Resolve();
        // Whole seconds are shifted first and then turned into milliseconds: the pinned 1793872800
        // gives "1793872800000", and a skew of 3600 gives "1793876400000".
        const std::string timestamp =
            std::to_string((platform::DeviceClock::UtcNow().ToUnixTimeSeconds() + skewSeconds) * 1000);
        // The ordered type keeps the keys as inserted. The service checks that order, so moving an
        // entry here makes the claim fail with "key order".
        const platform::OrderedJson body{
            {"user_id", user},
            {"region", "US"},
            {"platform", "all"},
            {"timestamp", timestamp},
            {"access_token", GiftCodeHandler::AccessToken(settings.signingKey, settings.jwtToken, timestamp)},
        };
        // The code travels in the URL and not in the signed body, so the same body layout serves
        // whichever code is claimed.
        platform::HttpRequest request = platform::HttpRequest::Post(
            GiftCodeHandler::BuildClaimUrl(settings.gameOpsUrl, settings.claimGiftCodeUri, code),
            platform::CompactText(body));
        request.SetHeader("Authorization", "Bearer " + settings.jwtToken);
        return request;
    }

    static std::string ErrorCode(const platform::HttpResponse& response) {
        auto body = platform::TryParseJson(response.body);
        return body && body->is_object() ? body->value("error_code", std::string("<none>")) : "<no json>";
    }
};

TEST_F(HostGiftCodesTest, ItHandsTheGameItsOwnWellFormedSecretsForItsLifeOnly) {
    {
        GiftCodeStandIn service(7, 0);
        const GiftCodeSettings settings = GiftCodeSettings::Resolve();
        EXPECT_EQ(settings.gameOpsUrl, GiftCodeStandIn::kOrigin);
        EXPECT_TRUE(GiftCodeHandler::IsWellFormedSigningKey(settings.signingKey));
        EXPECT_FALSE(settings.jwtToken.empty());
        EXPECT_TRUE(platform::InProcessHttp::IsRegistered(GiftCodeStandIn::kOrigin));
        // Another seed, other secrets: none is built in.
        GiftCodeStandIn other(8, 0);
        EXPECT_NE(GiftCodeSettings::Resolve().signingKey, settings.signingKey);
    }
    EXPECT_FALSE(platform::InProcessHttp::IsRegistered(GiftCodeStandIn::kOrigin));
    EXPECT_TRUE(GiftCodeSettings::Resolve().signingKey.empty());
}

TEST_F(HostGiftCodesTest, TheTablesCodesAnswerAsTheServiceDoes) {
    GiftCodeStandIn service(7, 0);
    struct Case {
        const char* code;
        int32_t status;
        const char* errorCode;  // nullptr: a claim record
    };
    // The rows run in order against one service: the first uses up u-1's claim of the promotion
    // code, which is what makes the same code answer 409 in the second.
    const Case cases[] = {
        {tanglory::kPromotionCode, 200, nullptr},
        {tanglory::kPromotionCode, 409, "CLAIM_LIMIT_REACHED"},  // the same player again
        {tanglory::kUsedUpCode, 409, "CLAIM_LIMIT_REACHED"},
        {tanglory::kExpiredCode, 410, "CAMPAIGN_EXPIRED"},
        {tanglory::kMistypedCode, 404, "CAMPAIGN_NOT_FOUND"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const platform::HttpResponse response = service.Answer(Claim(c.code));
        EXPECT_EQ(response.status, c.status);
        if (c.errorCode) {
            EXPECT_EQ(response.result, platform::HttpResult::ProtocolError);
            EXPECT_EQ(ErrorCode(response), c.errorCode);
            continue;
        }
        auto body = platform::TryParseJson(response.body);
        ASSERT_TRUE(body && body->is_object()) << response.body;
        EXPECT_EQ((*body)["status"], "claimed");
        EXPECT_EQ((*body)["code"], c.code);
        EXPECT_EQ((*body)["user_id"], "u-1");
        // The claim time is the service's own clock, here the pinned device time with an offset of
        // 0.
        EXPECT_EQ((*body)["claim_time"], "2026-11-05T10:00:00.0000000+00:00");
        EXPECT_EQ((*body)["rewards"].dump(),
                  R"([{"id":"REWARD_COIN","quantity":100},{"id":"REWARD_HAMMER_BOOSTER","quantity":1}])");
        // The record's id is checked just for being present, since its value is not part of what
        // the test fixes.
        EXPECT_FALSE((*body)["id"].get<std::string>().empty());
    }
    // Another player still gets the promotion.
    EXPECT_EQ(service.Answer(Claim(tanglory::kPromotionCode, "u-2")).status, 200);
    // Codes turned down with 404, 409 or 410 leave no entry here; the list is for claims that fail
    // the token or signature checks.
    EXPECT_TRUE(service.Refusals().empty());
}

TEST_F(HostGiftCodesTest, AClaimNotSignedByTheGameIsRefusedBeforeItsCodeIsRead) {
    GiftCodeStandIn service(7, 0);
    const GiftCodeSettings settings = GiftCodeSettings::Resolve();
    struct Case {
        const char* name;
        std::function<void(platform::HttpRequest&)> spoil;
        const char* why;
    };
    // Parsing into the ordered type matters: a body whose keys were re-sorted on writing could be
    // refused for "key order" instead of the fault a case is meant to show.
    const auto body = [](const platform::HttpRequest& request) { return *platform::TryParseOrderedJson(request.body); };
    const Case cases[] = {
        {"another token", [](platform::HttpRequest& r) { r.SetHeader("Authorization", "Bearer not-the-token"); },
         "bearer token"},
        {"no token", [](platform::HttpRequest& r) { r.SetHeader("Authorization", ""); }, "bearer token"},
        {"signed with another key",
         [&](platform::HttpRequest& r) {
             platform::OrderedJson b = body(r);
             // Token and timestamp stay as sent, so the signing key is the one input that differs.
             b["access_token"] = GiftCodeHandler::AccessToken(std::string(64, 'k'), settings.jwtToken,
                                                              b["timestamp"].get<std::string>());
             r.body = platform::CompactText(b);
         },
         "signature"},
        {"the signed timestamp changed",
         [&](platform::HttpRequest& r) {
             platform::OrderedJson b = body(r);
             // One millisecond more, 1793872800000 to 1793872800001, is too little to make the
             // claim stale, so the refusal comes from the signature that no longer matches.
             b["timestamp"] = std::to_string(std::stoll(b["timestamp"].get<std::string>()) + 1);
             r.body = platform::CompactText(b);
         },
         "signature"},
        {"keys out of order",
         [&](platform::HttpRequest& r) {
             const platform::OrderedJson b = body(r);
             // The values and the signature are carried over unchanged; user_id and region merely
             // trade places.
             platform::OrderedJson swapped{{"region", b["region"]},       {"user_id", b["user_id"]},
                                           {"platform", b["platform"]},   {"timestamp", b["timestamp"]},
                                           {"access_token", b["access_token"]}};
             r.body = platform::CompactText(swapped);
         },
         "key order"},
    };
    // One service takes all the spoiled claims and its refusals pile up, so the last entry is the
    // one for the current case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::HttpRequest request = Claim(tanglory::kPromotionCode);
        c.spoil(request);
        const platform::HttpResponse response = service.Answer(request);
        EXPECT_EQ(response.status, 401);
        EXPECT_EQ(ErrorCode(response), "INVALID_SIGNATURE");
        // Asserted, not expected, because back() on an empty list is undefined.
        ASSERT_FALSE(service.Refusals().empty());
        EXPECT_EQ(service.Refusals().back(), c.why);
    }
    // None of them used the player's claim.
    EXPECT_EQ(service.Answer(Claim(tanglory::kPromotionCode)).status, 200);
}

TEST_F(HostGiftCodesTest, TheServiceJudgesTimeByItsOwnClock) {
    // The service runs an hour ahead of this device (its clock is the time server's).
    GiftCodeStandIn service(7, 3600);
    // The claim is stamped 10:00 while the service reads 11:00. u-1 succeeds with the next claim,
    // so a stale one does not use up the player's claim.
    EXPECT_EQ(ErrorCode(service.Answer(Claim(tanglory::kPromotionCode))), "TIMESTAMP_EXPIRED");
    // A device clock set an hour forward agrees with the service.
    EXPECT_EQ(service.Answer(Claim(tanglory::kPromotionCode, "u-1", 3600)).status, 200);
}

// A phone without network: the game keeps its settings and sends its claim, which fails as an
// unresolvable host before the service sees it; a claim after the loss is not the service's either,
// and the player's one claim stays unused for the next launch.
TEST_F(HostGiftCodesTest, WithoutNetworkAClaimReachesNoService) {
    // Goes through the registered route, as Answer called directly would bypass the reachability
    // this test is about.
    const auto send = [](const platform::HttpRequest& request) {
        const platform::InProcessHttpHandler route = platform::InProcessHttp::Find(request.url);
        EXPECT_TRUE(route);
        if (!route) return platform::HttpResponse{};
        platform::Task<platform::HttpResponse> answer = route(request);
        // The result is read without waiting, so the route has to hand back a finished task;
        // otherwise an empty response is returned after the failed expectation.
        EXPECT_TRUE(answer.IsCompletedSuccessfully());
        return answer.IsCompletedSuccessfully() ? answer.Result() : platform::HttpResponse{};
    };
    {
        GiftCodeStandIn offline(7, 0, /*reachable=*/false);
        EXPECT_EQ(GiftCodeSettings::Resolve().gameOpsUrl, GiftCodeStandIn::kOrigin);
        const platform::HttpResponse response = send(Claim(tanglory::kPromotionCode));
        EXPECT_EQ(response.result, platform::HttpResult::ConnectionError);
        EXPECT_EQ(response.status, 0);
        EXPECT_EQ(offline.Unreached(), 1);
        EXPECT_EQ(offline.Answered(), 0);
    }
    GiftCodeStandIn service(7, 0);
    // A used-up code shows that the route works before the loss without touching u-1's claim of
    // the promotion.
    EXPECT_EQ(send(Claim(tanglory::kUsedUpCode)).status, 409);
    service.LoseNetwork();
    EXPECT_EQ(send(Claim(tanglory::kPromotionCode)).result, platform::HttpResult::ConnectionError);
    EXPECT_EQ(service.Unreached(), 1);
    EXPECT_EQ(service.Answered(), 1);
    // Calling Answer directly skips the lost network, and the 200 shows that the failed send left
    // u-1's claim unused.
    EXPECT_EQ(service.Answer(Claim(tanglory::kPromotionCode)).status, 200);
}

}  // namespace
