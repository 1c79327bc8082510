#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "analytics/SessionPlayData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "remote_config/BackendTestSupport.h"
#include "remote_config/FirebaseManager.h"
#include "remote_config/SDKManager.h"
#include "support/TempDir.h"

namespace {

// The level events go through the bridge, which holds them until the backend is ready.
class MetricoveSendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        SessionPlayData::Current().Reset();
    }
    void TearDown() override {
        SDKManager::RefreshUserProperties = nullptr;
        SessionPlayData::Current().Reset();
        engine.reset();
        platform::Services::Reset();
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
};

// Events of a level played while the backend starts are neither lost nor reported as failures:
// each refreshes the user properties at once, and at readiness the properties, then the events in
// the order sent, reach the backend.
TEST_F(MetricoveSendTest, EventsBeforeReadinessAreHeldAndSentInOrderAfterTheirProperties) {
    int refreshes = 0;
    SDKManager::RefreshUserProperties = [&] {
        ++refreshes;
        FirebaseManager::SetUserProperty("current_level", std::to_string(Metricove::Data().CurrentLevel));
    };
    platform::ScopedLogCapture log;
    Metricove::Data().CurrentLevel = 6;
    Metricove::PushEventLevelStart();
    Metricove::PushEventLevelProgress(10, 9);
    Metricove::PushEventLevelEnd(10, 0, ResultType::win, LoseType::other);
    EXPECT_EQ(refreshes, 3);
    EXPECT_TRUE(platform::Services::EmbeddedAnalytics().Records().empty());

    backend_test::RunUntilReady(*engine);
    const std::vector<std::string> sent = backend_test::Sent();
    const std::vector<std::string> expected = {"p:current_level=6", "e:level_start", "e:level_progress",
                                               "e:level_end"};
    // The session events of the bridge may follow; what the level sent comes first, in order.
    ASSERT_GE(sent.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + expected.size()), expected);
    EXPECT_FALSE(log->Contains("not sent")) << "holding an event is no failure";
}

}  // namespace
