/*
 * Starts an embedded marketing service with different settings, then reads back its record of
 * calls. The start answers through a callback that the tests wait for in engine frames. Calls made
 * before a successful start leave no record, and the access token is kept out of both the record
 * and the log.
 */
#include <gtest/gtest.h>

#include <optional>

#include "ServiceTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/services/marketing/EmbeddedMarketingService.h"

namespace platform {
namespace {

class MarketingServiceTest : public test::ServiceTest {
  protected:
    EmbeddedMarketingService marketing;

    // Returns an empty optional when no answer comes within the wait, so callers can tell that
    // from a failed start.
    std::optional<MarketingInitResult> Start(MarketingConfig config) {
        std::optional<MarketingInitResult> result;
        marketing.Initialize(config, [&](const MarketingInitResult& r) { result = r; });
        engine->RunUntil([&] { return result.has_value(); }, 5);
        return result;
    }
};

TEST_F(MarketingServiceTest, StartOutcomes) {
    struct Case {
        const char* name;
        MarketingConfig config;
        const char* scriptedFailure;
        bool success;
        int code;
        std::string message;
    };
    // All rows share one service, and each failed row expects it to be unstarted afterwards. The
    // row that succeeds therefore has to stay last.
    const Case cases[] = {
        {"no token", {"", "com.example.game", "app-1", 0}, nullptr, false,
         EmbeddedMarketingService::kMissingSettingCode, "access token is missing"},
        {"no app id", {"tok", "com.example.game", "", 0}, nullptr, false,
         EmbeddedMarketingService::kMissingSettingCode, "app id is missing"},
        {"scripted", {"tok", "com.example.game", "app-1", 3}, "server said no", false,
         EmbeddedMarketingService::kScriptedErrorCode, "server said no"},
        {"started", {"tok", "com.example.game", "app-1", 3}, nullptr, true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.scriptedFailure) marketing.Script().FailNext(c.scriptedFailure, "Init");
        auto result = Start(c.config);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->success, c.success);
        EXPECT_EQ(result->code, c.code);
        EXPECT_EQ(result->message, c.message);
        EXPECT_EQ(marketing.IsInitialized(), c.success);
    }
    EXPECT_TRUE(marketing.AccessTokenEquals("tok"));
}

TEST_F(MarketingServiceTest, RecordsCallsAfterAStartWithoutKeepingTheToken) {
    // Capturing begins before the start, so anything the start logs is searched for the token too.
    ScopedLogCapture log;
    marketing.Identify({"device-1", "", "", ""});  // before a start: ignored
    EXPECT_TRUE(marketing.Calls().empty());
    ASSERT_TRUE(Start({"very-secret-token", "com.example.game", "app-1", 0})->success);
    marketing.Identify({"device-1", "", "", ""});
    marketing.TrackRevenueEvent({"ad_revenue", {{"network", "EmbeddedNetwork"}}, 0.02, "USD"});
    const auto& calls = marketing.Calls();
    // The start itself is recorded first, then the two calls after it; the early Identify is
    // missing.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, "Initialize");
    EXPECT_TRUE(calls[0].hadAccessToken);
    // The recorded settings have the token blanked, and the flag above still tells that one was
    // given.
    EXPECT_EQ(calls[0].config.accessToken, "");
    EXPECT_EQ(calls[0].config.appId, "app-1");
    EXPECT_EQ(calls[1].identity.externalId, "device-1");
    EXPECT_EQ(calls[2].event.name, "ad_revenue");
    EXPECT_DOUBLE_EQ(calls[2].event.value, 0.02);
    EXPECT_EQ(log->CountContaining("very-secret-token"), 0);
}

}  // namespace
}  // namespace platform
