#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

TEST(KitTooltipManagerTest, ShowsForItsDurationAndDropsANewOneWithinASecond) {
    platform::Engine engine;
    engine.Tick();
    KitTooltipManager::Show("first", 3.f);
    KitTooltipManager::Show("too soon", 3.f);
    EXPECT_EQ(KitTooltipManager::CurrentText(), "first");
    engine.RunSeconds(1.05);
    KitTooltipManager::Show("second", 0.5f);
    EXPECT_EQ(KitTooltipManager::CurrentText(), "second");
    engine.RunSeconds(0.6);
    EXPECT_FALSE(KitTooltipManager::IsShowing());
    EXPECT_EQ(KitTooltipManager::Shown(), (std::vector<std::string>{"first", "second"}));
}

}  // namespace
