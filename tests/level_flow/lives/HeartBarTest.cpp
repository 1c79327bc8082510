/*
 * Drives a HeartBar against an installed player record with the clock set by hand. A change in the
 * record reaches the bar through its refresh, while the running countdown and the stepped count
 * move on engine ticks. The tests therefore alternate record changes, clock advances and ticks,
 * and then read the bar's texts, positions and buttons. The record and the clock are global, so
 * TearDown clears both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui_kit/frames/FrameManager.h"
#include "level_flow/lives/HeartBar.h"
#include "level_flow/lives/MoreHeartPopup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"
#include "ui_kit/widgets/CountDownTextUI.h"

namespace {

using platform::DateTime;
using platform::GameObject;
using platform::TimeSpan;

class HeartBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 9, 0, 0, platform::DateTimeKind::Utc));
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        GameData::Install(GameData::CreateGameData());
        MoreHeartPopup::RegisterTemplates();
    }
    void TearDown() override {
        // The record goes first, while the engine still exists: the engine is a fixture member and
        // is destroyed only after TearDown, before the folder declared ahead of it.
        GameData::Install(nullptr);
        platform::DeviceClock::Reset();
    }
    HeartBar* MakeBar() {
        platform::ConstructionScope scope;
        auto* root = GameObject::CreateWith<platform::RectTransform>("HeartBar");
        return HeartBar::Build(*root);
    }
    GameData& Data() { return *GameData::Instance(); }
    static std::string Countdown(const platform::Ref<CountDownTextUI>& countdown) {
        return countdown->text->text();
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(HeartBarTest, ShowsFullAtTheCapTheNextHeartBelowItAndTheUnlimitedWindow) {
    HeartBar* bar = MakeBar();
    EXPECT_EQ(bar->txtHeart->text(), "5");
    EXPECT_EQ(Countdown(bar->countDownHeart), CountDownTextUI::FullFallback);
    EXPECT_EQ(bar->countDownHeart->transform().localPosition(), HeartBar::FullTextPosition);
    EXPECT_FALSE(bar->IsPlus());
    EXPECT_FALSE(bar->objPlus->activeSelf());
    EXPECT_FALSE(bar->btnAddHeart->interactable());

    // A spend is followed at once; the next heart is counted from the stored start time.
    Data().SetStartTime(DateTime::Now().AddSeconds(-90));
    Data().ConsumeHeart(2, "", "");
    EXPECT_EQ(bar->txtHeart->text(), "3");
    EXPECT_EQ(Countdown(bar->countDownHeart), "28:30");
    EXPECT_EQ(bar->countDownHeart->transform().localPosition(), HeartBar::CountdownPosition);
    EXPECT_TRUE(bar->IsPlus());
    EXPECT_TRUE(bar->objPlus->activeSelf());
    EXPECT_TRUE(bar->btnAddHeart->interactable());
    platform::DeviceClock::Advance(TimeSpan::FromSeconds(30));
    engine->Tick();
    EXPECT_EQ(Countdown(bar->countDownHeart), "28:00") << "the countdown follows the clock";
    // This leaves 27:59.5, which still shows as 28:00; rounding down would jump to 27:59 here.
    platform::DeviceClock::Advance(TimeSpan::FromSeconds(0.5));
    engine->Tick();
    EXPECT_EQ(Countdown(bar->countDownHeart), "28:00") << "rounded up to the second";

    // The amount is in minutes: 90 gives "1h 30m". The unlimited group replaces the normal one, so
    // the 3 hearts below the cap no longer offer the plus.
    Data().AddInfiHeart(90, "reward", "test");
    EXPECT_FALSE(bar->objHeartGroup->activeSelf());
    EXPECT_TRUE(bar->objInfiHeartGroup->activeSelf());
    EXPECT_EQ(Countdown(bar->countDownInfiHeart), "1h 30m");
    EXPECT_EQ(bar->countDownInfiHeart->transform().localPosition(), HeartBar::InfiCountdownPosition);
    EXPECT_FALSE(bar->IsPlus()) << "nothing to buy while hearts are unlimited";
    EXPECT_FALSE(bar->objPlus->activeSelf());
}

TEST_F(HeartBarTest, TheCountStepsATenthOfTheWayAFrameAtLeastOne) {
    struct Case {
        int32_t from, target;
        std::vector<int32_t> shown;  // after each frame
    };
    // From 5 to 30 the gap is 25, and a tenth cut to a whole number is 2, so 7, 9 and 11 follow;
    // at a gap of 19 the step falls to 1, giving 12 and 13. From 5 to 0 a tenth would be 0, so the
    // minimum of 1 keeps it moving, and it stays at 0 once there.
    const std::vector<Case> cases{{5, 30, {7, 9, 11, 12, 13}},
                                  {5, 0, {4, 3, 2, 1, 0, 0}},
                                  {3, 3, {3}},
                                  {0, 25, {2, 4, 6, 7, 8}}};
    HeartBar* bar = MakeBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.target));
        Data().ConsumeHeart(Data().Heart(), "", "");
        Data().AddHeart(c.from, false, "", "");
        // Shows the record's count at once, without stepping, so the previous row's unfinished
        // count does not leak into this one.
        bar->RefreshData();
        ASSERT_EQ(bar->HeartShown(), c.from);
        // The bar counts toward whatever it is told, past the cap too (a reward animation).
        bar->SetHeartTarget(c.target);
        std::vector<int32_t> shown;
        for (size_t i = 0; i < c.shown.size(); ++i) {
            engine->Tick();
            shown.push_back(bar->HeartShown());
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(bar->txtHeart->text(), std::to_string(shown.back()));
    }
}

TEST_F(HeartBarTest, ThePlusOpensTheBuyHeartsPopupOnlyWhileHeartsCanBeBought) {
    HeartBar* bar = MakeBar();
    // Calls the handler directly, because the button is not interactable at full hearts; the
    // handler itself must refuse.
    bar->OnClickAddHeart();
    EXPECT_EQ(FrameManager::Instance()->CheckShowingFrame<MoreHeartPopup>(), nullptr) << "full";
    Data().ConsumeHeart(1, "", "");
    bar->btnAddHeart->Press();
    EXPECT_NE(FrameManager::Instance()->CheckShowingFrame<MoreHeartPopup>(), nullptr);
}

TEST_F(HeartBarTest, AutoRefreshOffIgnoresHeartChangesAndCheckOnEnableOffSkipsTheEnable) {
    HeartBar* bar = MakeBar();
    bar->SetAutoRefreshDataIfChangeCoin(false);
    Data().ConsumeHeart(2, "", "");
    EXPECT_EQ(bar->txtHeart->text(), "5");
    bar->OnApplicationFocus(true);
    EXPECT_EQ(bar->txtHeart->text(), "3") << "regaining focus refreshes";

    bar->CheckOnEnable = false;
    // Auto refresh is on again before the object is switched off and on, so CheckOnEnable alone
    // accounts for the missed change: the record drops to 2 while the bar keeps 3.
    bar->SetAutoRefreshDataIfChangeCoin(true);
    bar->gameObject().SetActive(false);
    bar->gameObject().SetActive(true);
    Data().ConsumeHeart(1, "", "");
    EXPECT_EQ(bar->txtHeart->text(), "3") << "not subscribed";
}

}  // namespace
