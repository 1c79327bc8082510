/*
 * Checks the helpers that turn a booster type into its analytics name, a count of seconds into
 * hours, minutes and seconds, and an ad format into its reported name. The booster names depend on
 * a stored configuration, so that test needs an engine and a FirebaseManager in the scene, and it
 * rewrites the entry between calls. The other helpers are called without an engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "home/widgets/Extentions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "remote_config/FirebaseManager.h"
#include "support/TempDir.h"

namespace {

// The analytics names of the boosters; only the scissors follow the remote switch.
TEST(ExtentionsTest, BoosterAnalyticsNamesFollowTheScissorsSwitch) {
    test::TempDir dir;
    platform::EngineOptions options;
    options.dataDir = dir.path();
    auto engine = std::make_unique<platform::Engine>(options);
    platform::GameObject::Create("Remote")->AddComponent<FirebaseManager>();

    struct Case {
        BoosterType type;
        const char* oldScissors;
        const char* newScissors;
    };
    const Case cases[] = {
        {BoosterType::AddSlot, "add_hole", "add_hole"},
        {BoosterType::Clean, "clean", "clean"},
        {BoosterType::MagicBox, "magic_box", "scissors_new"},
        {BoosterType::KnitPicker, "knit_picker", "knit_picker"},
        {BoosterType::PaintBrush, "paint_brush", "paint_brush"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oldScissors);
        engine->Store()->SetString("booster_config", R"({"scissors_old":true,"scissors_new":false})");
        EXPECT_EQ(Extentions::ExBoosterTypeToMetricove(c.type), c.oldScissors);
        // Nothing is restarted between the two writes, so an answer kept from the first call would
        // fail for MagicBox.
        engine->Store()->SetString("booster_config", R"({"scissors_old":false,"scissors_new":true})");
        EXPECT_EQ(Extentions::ExBoosterTypeToMetricove(c.type), c.newScissors);
    }
    engine.reset();
    platform::Services::Reset();
}

// Hours are not wrapped at a day; ad formats are matched in lower case and others pass unchanged.
TEST(ExtentionsTest, TimeTextAndAdFormatNames) {
    // 90061 s are 25 h (90000 s), one minute and one second.
    EXPECT_EQ(Extentions::GetHoursBySeconds(86400 + 3600 + 60 + 1), "25:01:01");
    EXPECT_EQ(Extentions::GetHoursBySeconds(0), "00:00:00");
    // Negative time gives the same text as zero, with no minus sign.
    EXPECT_EQ(Extentions::GetHoursBySeconds(-5), "00:00:00");
    EXPECT_EQ(Extentions::GetHoursBySeconds(100LL * 3600 + 59), "100:00:59");

    EXPECT_EQ(Extentions::ExAdFormat2Metricove("Rewarded"), "video_reward");
    EXPECT_EQ(Extentions::ExAdFormat2Metricove("INTER"), "interstitial");
    EXPECT_EQ(Extentions::ExAdFormat2Metricove("Banner"), "Banner");
    EXPECT_EQ(Extentions::ExAdFormat2Metricove("interstitial"), "interstitial");

    // A null target is answered with false and is not written to.
    EXPECT_FALSE(Extentions::CheckSetString(nullptr, "x"));
}

}  // namespace
