#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>

#include "analytics/Metricove.h"
#include "analytics/SessionPlayData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "support/TempDir.h"

namespace {

// The level events on an engine of the test's own, sent to an analytics backend the test holds.
class MetricoveSendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        analytics = std::make_shared<platform::EmbeddedAnalyticsService>(dir.path());
        platform::Services::SetAnalytics(analytics);
        SessionPlayData::Current().Reset();
    }
    void TearDown() override {
        SessionPlayData::Current().Reset();
        platform::Services::SetAnalytics(nullptr);
        analytics.reset();
        engine.reset();
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    std::shared_ptr<platform::EmbeddedAnalyticsService> analytics;
};

// An event of a backend not yet ready is not sent to it at all: the log must still give the
// backend's own reason, word for word, nothing may be kept, and once ready the events go out.
TEST_F(MetricoveSendTest, BeforeTheBackendIsReadyAnEventIsLoggedWithItsOwnReasonAndNothingIsKept) {
    std::string reason;
    try {
        analytics->LogEvent("level_progress");
    } catch (const std::exception& e) {
        reason = e.what();
    }
    ASSERT_FALSE(reason.empty()) << "a backend that is not ready refuses events";

    {
        platform::ScopedLogCapture log;
        Metricove::PushEventLevelProgress(10, 9);
        EXPECT_TRUE(log->Contains("[Metricove] level_progress not sent: " + reason));
    }
    EXPECT_TRUE(analytics->Records().empty());

    analytics->SetReady(true);
    Metricove::PushEventLevelProgress(10, 8);
    EXPECT_EQ(analytics->Events("level_progress").size(), 1u);
}

}  // namespace
