#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/FirstSessionClickTracking.h"
#include "analytics/Metricove.h"
#include "boot/wiring/Wiring.h"
#include "gameplay/TempData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SystemInfo.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"
#include "remote_config/SDKManager.h"
#include "../remote_config/BackendTestSupport.h"
#include "support/TempDir.h"

namespace {

using platform::Input;

// The component's per-frame check with injected touches on a 1080 x 1920 screen.
class FirstSessionClickTrackingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        platform::Screen::SetSize(1080, 1920);
        // The loading state the tracker waits for is the boot's to hand in.
        wiring::Foundation();
        Metricove::Instance();
        backend_test::RunUntilReady(*engine);
    }
    void TearDown() override {
        wiring::UnwireFoundation();
        TempData::IsDoneLoading = false;
        Input::Reset();
        engine.reset();
        SDKManager::RefreshUserProperties = nullptr;
        FirebaseManager::RefreshUserLapseProperty = nullptr;
        platform::Services::Reset();
    }

    std::vector<platform::AnalyticsRecord> Clicks() {
        return platform::Services::EmbeddedAnalytics().Events("first_session_click");
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
};

// Only a touch that begins after loading has finished counts, once, with y from the top edge.
TEST_F(FirstSessionClickTrackingTest, OnlyATouchBegunAfterLoadingCountsOnceWithYFromTheTop) {
    // A tap while loading: ignored.
    Input::TouchDown(0, {10.f, 10.f});
    engine->Tick();
    Input::TouchUp(0);
    engine->Tick();
    EXPECT_TRUE(Clicks().empty());

    // A finger already down when loading finishes, moving and then still: ignored, and it ends.
    Input::TouchDown(0, {200.f, 300.f});
    engine->Tick();
    TempData::IsDoneLoading = true;
    Input::TouchMove(0, {220.f, 320.f});
    engine->Tick();
    engine->Tick();
    Input::TouchUp(0);
    engine->Tick();
    EXPECT_TRUE(Clicks().empty());
    EXPECT_FALSE(FirstSessionClickTracking::IsFirstSessionClickTracked());

    // The next touch that begins is the one.
    Input::TouchDown(1, {100.f, 1820.f});
    engine->Tick();
    Input::TouchUp(1);
    engine->Tick();
    Input::TouchDown(0, {500.f, 500.f});
    engine->Tick();

    const auto clicks = Clicks();
    ASSERT_EQ(clicks.size(), 1u);
    const std::vector<platform::AnalyticsParameter> expected{{"x_coordinate", 100.0}, {"y_coordinate", 100.0}};
    EXPECT_EQ(clicks[0].parameters, expected);
    EXPECT_TRUE(FirstSessionClickTracking::IsFirstSessionClickTracked());
}

// The flag lives in memory: the next run measures again.
TEST_F(FirstSessionClickTrackingTest, TheNextRunMeasuresAgain) {
    TempData::IsDoneLoading = true;
    Input::TouchDown(0, {1.f, 1919.f});
    engine->Tick();
    ASSERT_TRUE(FirstSessionClickTracking::IsFirstSessionClickTracked());

    Input::Reset();
    engine.reset();
    platform::Services::Reset();
    platform::EngineOptions options;
    options.dataDir = data.path();
    options.resourceDir = resources.path();
    engine = std::make_unique<platform::Engine>(options);
    EXPECT_FALSE(FirstSessionClickTracking::IsFirstSessionClickTracked());
}

}  // namespace
