// The automatic player's booster taps: which button it taps with one waiting slot left, and that the
// tap is a finger on the button (spent, then run by the booster manager).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/GameConfig.h"
#include "gameplay/TempData.h"
#include "gameplay/level/AutoPlayer.h"
#include "gameplay/level/LevelSceneTest.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/GameUIController.h"
#include "gameplay/level/GameplayScene.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/model/GameplayInput.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/Slot.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "gameplay/boosters/BoosterItem.h"
#include "level_flow/boosters/BoosterManager.h"
#include "gameplay/level/LevelExitGate.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/TouchGestures.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"

namespace {

// The level scene with its play screen: the first level loaded and its intro over, the player then
// taken to a later level's stock and locks.
class AutoPlayerBoosterTest : public LevelSceneTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartLevelScene(true));
        area = WaitingAreaManager::Instance();
        ASSERT_NE(area, nullptr);
    }

    // The player at that level with that stock, and that many waiting slots marked as holding a
    // piece (only the marks: the choice reads nothing else of them).
    void Arrange(int32_t level, const std::map<BoosterType, int32_t>& stock, int32_t filled) {
        GameData* record = GameData::Instance();
        record->level = level;
        for (BoosterType type : {BoosterType::AddSlot, BoosterType::Clean, BoosterType::MagicBox,
                                 BoosterType::KnitPicker, BoosterType::PaintBrush}) {
            auto wanted = stock.find(type);
            const int32_t delta = (wanted == stock.end() ? 0 : wanted->second) - record->GetCount(type);
            if (delta != 0) {
                ASSERT_TRUE(record->AddCount(type, delta, "test", "test"));
            }
        }
        for (const auto& item : screen->boosterItems) item->Setup();
        int32_t i = 0;
        for (const auto& slot : area->GetWaitingSlots()) slot->IsFilled = i++ < filled;
    }
    int32_t WaitingSlotCount() const { return static_cast<int32_t>(area->GetWaitingSlots().size()); }
    // The frames a tap of the player's takes to land (down, then up and the click), with its Update.
    void LandTap(AutoPlayer& player) {
        for (int i = 0; i < 2; ++i) {
            engine->Tick();
            player.Update(platform::Time::deltaTime());
        }
    }

    WaitingAreaManager* area = nullptr;
    int fingerTaps = 0;
    platform::Delegate<platform::Finger*> countPieceTap{[this](platform::Finger*) { ++fingerTaps; }};
};

TEST_F(AutoPlayerBoosterTest, WithOneWaitingSlotLeftItChoosesAnOwnedOpenBoosterTheBroomFirst) {
    struct Case {
        const char* name;
        int32_t level;
        std::map<BoosterType, int32_t> stock;
        int32_t freeSlots;
        std::optional<BoosterType> chosen;
    };
    const std::vector<Case> cases{
        {"broom and hammer owned: the broom", 10, {{BoosterType::Clean, 1}, {BoosterType::AddSlot, 1}}, 1,
         BoosterType::Clean},
        {"two slots left: none yet", 10, {{BoosterType::Clean, 1}}, 2, std::nullopt},
        {"no slot left: the level is being lost", 10, {{BoosterType::Clean, 1}}, 0, std::nullopt},
        {"only the hammer owned", 10, {{BoosterType::AddSlot, 3}}, 1, BoosterType::AddSlot},
        {"only the scissors owned", 10, {{BoosterType::MagicBox, 1}}, 1, BoosterType::MagicBox},
        {"nothing owned", 10, {}, 1, std::nullopt},
        // On its unlock level the broom waits for its tutorial: the hammer, open since level 4.
        {"the broom still locked", 8, {{BoosterType::Clean, 1}, {BoosterType::AddSlot, 1}}, 1,
         BoosterType::AddSlot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange(c.level, c.stock, WaitingSlotCount() - c.freeSlots);
        EXPECT_EQ(AutoPlayer::ChooseBooster(), c.chosen);
    }

    // A button the remote switches hide is not tapped.
    Arrange(10, {{BoosterType::Clean, 1}}, WaitingSlotCount() - 1);
    screen->FindBoosterItem(BoosterType::Clean)->gameObject().SetActive(false);
    EXPECT_EQ(AutoPlayer::ChooseBooster(), std::nullopt);
}

TEST_F(AutoPlayerBoosterTest, ItTapsTheButtonWhichSpendsOneAndRunsTheBoosterInsteadOfAPiece) {
    Arrange(10, {{BoosterType::AddSlot, 2}}, WaitingSlotCount() - 1);
    const int32_t slotsBefore = WaitingSlotCount();

    AutoPlayer player;
    player.useBoosters = true;
    platform::TouchGestures::OnFingerTap().Add(countPieceTap);
    EXPECT_FALSE(player.TapOnce()) << "the booster, not a piece";
    EXPECT_TRUE(player.Busy()) << "a finger on the button";
    EXPECT_EQ(player.TakeBoosterUsed(), std::nullopt) << "not before the tap lands";
    LandTap(player);
    platform::TouchGestures::OnFingerTap().Remove(countPieceTap);
    EXPECT_FALSE(player.Busy());
    EXPECT_EQ(fingerTaps, 1) << "the press came through the fingers";
    EXPECT_EQ(GameData::Instance()->GetCount(BoosterType::AddSlot), 1);
    EXPECT_EQ(player.TakeBoosterUsed(), BoosterType::AddSlot);
    EXPECT_EQ(player.TakeBoosterUsed(), std::nullopt) << "told once";
    EXPECT_EQ(player.BoostersUsed(), 1);
    EXPECT_EQ(screen->FindBoosterItem(BoosterType::AddSlot)->countText->text(), "1");

    // The hammer adds its slot and lets the level go (bounded).
    ASSERT_TRUE(engine->RunUntil([&] { return WaitingSlotCount() > slotsBefore && !boosters->IsLockByUsingBooster(); },
                                 60 * 5));
    EXPECT_EQ(AutoPlayer::ChooseBooster(), std::nullopt) << "two slots free now";
}

// A player who buys boosters taps, when it would use one, the button of a booster it owns none
// of (nothing spent: the game's buy popup is due), each type once an attempt, and only while no
// owned booster can act.
TEST_F(AutoPlayerBoosterTest, ABuyingPlayerTapsTheButtonOfABoosterItOwnsNoneOfOnceAnAttempt) {
    Arrange(10, {}, WaitingSlotCount() - 1);
    AutoPlayer player;
    player.useBoosters = true;
    EXPECT_EQ(player.ChooseBoosterToBuy(), BoosterType::Clean);

    player.buyBoosters = true;
    EXPECT_FALSE(player.TapOnce()) << "the booster's button, not a piece";
    LandTap(player);
    EXPECT_EQ(player.TakeBoosterAsked(), BoosterType::Clean);
    EXPECT_EQ(player.TakeBoosterAsked(), std::nullopt) << "told once";
    EXPECT_EQ(player.TakeBoosterUsed(), std::nullopt) << "nothing was used";
    EXPECT_EQ(GameData::Instance()->GetCount(BoosterType::Clean), 0);
    EXPECT_EQ(player.ChooseBoosterToBuy(), BoosterType::AddSlot) << "the broom was asked for this attempt";

    // An owned booster that can act comes first: nothing to buy.
    Arrange(10, {{BoosterType::MagicBox, 1}}, WaitingSlotCount() - 1);
    EXPECT_EQ(player.ChooseBoosterToBuy(), std::nullopt);
    // A new attempt may ask for the broom again.
    Arrange(10, {}, WaitingSlotCount() - 1);
    player.Reset();
    EXPECT_EQ(player.ChooseBoosterToBuy(), BoosterType::Clean);
    // One it was told to skip (it could not pay) stays skipped across attempts until cleared.
    player.SkipBuying(BoosterType::Clean, true);
    player.Reset();
    EXPECT_EQ(player.ChooseBoosterToBuy(), BoosterType::AddSlot);
    player.SkipBuying(BoosterType::Clean, false);
    EXPECT_EQ(player.ChooseBoosterToBuy(), BoosterType::Clean);
}

}  // namespace
