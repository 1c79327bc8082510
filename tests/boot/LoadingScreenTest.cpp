// The loading screen as the boot builds it: its bar paced by the load time but never ahead of the
// start's real work, and its bar placed and scaled for the screen's shape.
#include <gtest/gtest.h>

#include "BootTestSupport.h"
#include "platform/engine/SystemInfo.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace {

using test::BootTest;

TEST_F(BootTest, LoadingBarWaitsForSlowConfigurationsAndCatchesUpWhenTheyArrive) {
    services->configsLoad.emplace();
    GameEntry& entry = Boot([](GameEntry& e) { e.totalTimeLoad = 4.f; });
    platform::Slider* bar = entry.loading_slider.Get();
    engine->RunSeconds(2.0);  // half the load time, the configurations still loading
    // The records are loaded and no trusted clock is waited for: two of the five shares.
    EXPECT_FLOAT_EQ(entry.LoadedShare(), 0.4f);
    EXPECT_FLOAT_EQ(bar->value(), 0.4f);
    EXPECT_EQ(entry.txt_progress->text(), "40%");
    services->configsLoad->TrySetResult();
    engine->RunFrames(2);
    EXPECT_FLOAT_EQ(entry.LoadedShare(), 1.f);
    EXPECT_NEAR(bar->value(), 0.5f, 0.02f) << "back on the load time's pace";
    engine->RunUntil([&] { return entry.IsBootFinished(); }, 600);
    EXPECT_FLOAT_EQ(bar->value(), 1.f);
    EXPECT_EQ(entry.txt_progress->text(), "100%");
}

TEST_F(BootTest, LoadingBarHoldsBeforeTheEndUntilTrustedTimeIsKnown) {
    test::FakeTrustTime clock;
    services->trustTime = &clock;
    GameEntry& entry = Boot();  // a load time of one second
    engine->RunSeconds(1.5);
    ASSERT_FALSE(entry.IsBootFinished());
    // The load time is over, the start's own work done: only the trusted clock's share is missing.
    EXPECT_FLOAT_EQ(entry.loading_slider->value(), 0.8f);
    EXPECT_EQ(entry.txt_progress->text(), "80%");
    clock.Arrive();
    engine->Tick();
    EXPECT_TRUE(entry.IsBootFinished());
    EXPECT_EQ(entry.txt_progress->text(), "100%");
}

// The bar's place and size follow the nearest reference screen; the canvas matches the width, so
// a taller phone lifts it to keep it about as high on the screen.
TEST_F(BootTest, LoadingBarTakesThePlaceAndScaleOfTheNearestScreenShape) {
    struct Case {
        int width, height;
        float y, scale;
    };
    for (const Case c : {Case{1080, 1920, 320, 1}, Case{1080, 2400, 380, 1}, Case{1536, 2048, 240, 0.9f}}) {
        platform::Screen::SetSize(c.width, c.height);
        GameEntry& entry = Boot();
        auto* bar = dynamic_cast<platform::RectTransform*>(entry.loading_slider->transform().parent());
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->anchoredPosition().y, c.y) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(bar->localScale().x, c.scale) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(bar->localScale().z, 1.f) << "a flat scale would leave the bar without an inverse";
        platform::Object::Destroy(&entry.gameObject());
        engine->Tick();
    }
}

}  // namespace
