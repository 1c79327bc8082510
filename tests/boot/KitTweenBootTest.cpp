// The kit's tween manager is there from the boot, outlives the scene changes and steps its tweens
// with the engine's scaled frame time.
#include <gtest/gtest.h>

#include "BootTestSupport.h"
#include "platform/engine/Time.h"
#include "ui_kit/kit/tween/Tween.h"
#include "ui_kit/kit/tween/TweenManager.h"

namespace {

using test::BootTest;

TEST_F(BootTest, TheKitTweenManagerLivesForTheRunAndStepsOnScaledTime) {
    Boot();
    kit::TweenManager* manager = kit::TweenManager::Current();
    ASSERT_NE(manager, nullptr) << "made at boot, before any screen asks";
    ASSERT_TRUE(engine->RunUntil([&] { return ActiveScene() == "Gameplay"; }, 200));
    EXPECT_EQ(kit::TweenManager::Current(), manager) << "kept across the scene change";

    int done = 0;
    kit::Tween::Wait(0.5f, [&done] { ++done; });
    platform::Time::SetTimeScale(0.5f);
    engine->RunSeconds(0.9);  // 0.45 s of game time
    EXPECT_EQ(done, 0);
    engine->RunSeconds(0.2);
    EXPECT_EQ(done, 1);
    platform::Time::SetTimeScale(0.f);
    kit::Tween::Wait(0.1f, [&done] { ++done; });
    engine->RunSeconds(1.0);
    EXPECT_EQ(done, 1) << "a time scale of 0 freezes the kit's tweens";
    platform::Time::SetTimeScale(1.f);
    engine->RunSeconds(0.2);
    EXPECT_EQ(done, 2);
}

}  // namespace
