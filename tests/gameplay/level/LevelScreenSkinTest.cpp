// The second skin on the play screen as a level plays: the screen's settings button and ruvi
// counter icon, and every booster cell (button, count badge, plus, padlock and its new badge),
// carry the skin asset's art once the level has started.
#include <gtest/gtest.h>

#include "gameplay/boosters/BoosterItem.h"
#include "gameplay/level/LevelSceneTest.h"
#include "gameplay/play_area/BoxManager.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/kit/BoosterItemUIOption.h"
#include "ui_kit/kit/GameplayUIOption.h"
#include "ui_kit/kit/GameplayUIOptionConfig.h"
#include "ui_kit/kit/KitButton.h"

namespace {

class LevelScreenSkinTest : public LevelSceneTest {};

platform::Image* ImageAt(platform::GameObject& cell, const char* path) {
    platform::Transform* found = cell.transform().Find(path);
    return found ? found->gameObject().GetComponent<platform::Image>() : nullptr;
}

TEST_F(LevelScreenSkinTest, TheScreenAndEveryBoosterCellShowTheSecondSkinWhileTheLevelPlays) {
    ASSERT_NO_FATAL_FAILURE(StartLevelScene(true));
    const GameplayUIOptionConfig* config = GameplayUIOptionConfig::Instance();
    ASSERT_NE(config, nullptr);
    ASSERT_NE(screen, nullptr);

    ASSERT_NE(screen->gameObject().GetComponent<GameplayUIOption>(), nullptr);
    platform::Image* setting = screen->btnSetting->gameObject().GetComponent<platform::Image>();
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->sprite(), config->btnSettingNewSprite);
    // The level's own icon choice (made when the level starts) keeps the skin's icon.
    EXPECT_EQ(screen->imgRuviIcon->sprite(), config->iconWoolNewSprite);

    ASSERT_FALSE(screen->boosterItems.empty());
    for (const auto& item : screen->boosterItems) {
        ASSERT_TRUE(item);
        SCOPED_TRACE(item->gameObject().name());
        platform::GameObject& cell = item->gameObject();
        auto* option = cell.GetComponent<BoosterItemUIOption>();
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(cell.GetComponent<platform::Image>()->sprite(), config->btnBoosterNewSprite);
        EXPECT_EQ(ImageAt(cell, "Noti")->sprite(), config->iconNotiNewSprite);
        EXPECT_EQ(ImageAt(cell, "Plus")->sprite(), GameplayUIOptionConfig::iconPlusNewSprite);
        EXPECT_EQ(ImageAt(cell, "Lock/Padlock")->color().a, 0.f) << "the old padlock faded out";
        // The new badge rides in the lock overlay, so it shows exactly while the cell is locked.
        platform::GameObject* badge = option->lockBadge();
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->transform().parent(), &item->objLock->transform());
        EXPECT_EQ(badge->activeInHierarchy(), item->objLock->activeInHierarchy());
        // The badges keep the places the template laid out.
        EXPECT_EQ(ImageAt(cell, "Noti")->rectTransform()->anchoredPosition(), option->iconNotiPos);
    }
}

}  // namespace
