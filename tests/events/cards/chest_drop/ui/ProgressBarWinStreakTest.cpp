// The home chest-drop bar: what it shows for each state of the day (a lagging count, a loss, a
// completed tier waiting for its chest, the lock), the reveal with one achieve step per win, the
// day change within a second (held while an achieve plays), the end of the card season, the
// first-time tooltip, and its place on the real home screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "events/cards/chest_drop/ui/ChestDropUiFixture.h"
#include "events/rollback/EventCycleRollbackPlugin.h"
#include "framework/events/CommonHook.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/ButtonPlayHome.h"
#include "home/widgets/HomeController.h"
#include "home/widgets/LevelHome.h"
#include "platform/engine/Engine.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace {

using chest_drop_ui_test::ChestDropUiFixture;
using Service = ChestDropService;
using Runtime = StartDropChestRuntime;

class ProgressBarWinStreakTest : public ChestDropUiFixture {
  protected:
    // The cells shown now: "p" passed, "c" current, "." ahead, one letter per active cell.
    std::string Cells() {
        std::string shown;
        for (const auto& cell : bar->winStreakProgressItems) {
            if (!cell->gameObject().activeSelf()) continue;
            if (cell->imgStreak->activeSelf())
                shown += 'c';
            else if (cell->imgPos->activeSelf() && cell->imgprogress->activeSelf())
                shown += 'p';
            else
                shown += cell->txtIndex->gameObject().activeSelf() ? '?' : '.';
        }
        return shown;
    }
    int ShownTierGroup() {
        for (size_t i = 0; i < bar->tierGroups.size(); ++i)
            if (bar->tierGroups[i]->activeSelf()) return static_cast<int>(i);
        return -1;
    }
    // Runs the reveal the home-flow step runs and counts the reach effect's pops.
    int Reveal() {
        int pops = 0;
        bool wasUp = false;
        const platform::RoutineHandle handle = bar->StartCoroutine(bar->CoRevealPendingChange());
        for (int frames = 0; handle.IsRunning() && frames < 1200; ++frames) {
            engine->RunFrames(1);
            const bool up = bar->achieveEffect->effectScaleUp->activeInHierarchy();
            if (up && !wasUp) ++pops;
            wasUp = up;
        }
        EXPECT_FALSE(handle.IsRunning());
        return pops;
    }
};

// Each row plays a script on a shown bar, then checks it. W a won level, L a given-up level,
// S the bar's refresh on showing (RefreshOrRevealChange), R the step's reveal of a changed count,
// C the step's completion of a tier (the last cell fills, the chest is drawn out, the bar
// refreshes).
struct BarCase {
    const char* name;
    std::vector<int> tiers;
    const char* script;
    std::string cells;  // as Cells() writes them
    int tierGroup;
    int pops;  // reach-effect pops over the whole script
    int lastShown;
    bool badge;
};

TEST_F(ProgressBarWinStreakTest, ShowsEachStateOfTheDay) {
    const std::vector<BarCase> cases = {
        {"a fresh day", {3, 2, 4}, "", "...", 0, 0, 0, true},
        // The display lags the saved count until the step reveals it.
        {"two wins not yet revealed", {3, 2, 4}, "WWS", "...", 0, 0, 0, true},
        {"two wins revealed: one pop per win", {3, 2, 4}, "WWSR", "pc.", 0, 2, 2, true},
        {"a loss after two wins waits for the step", {3, 2, 4}, "WWSRLS", "pc.", 0, 2, 2, true},
        {"a loss is shown at once, without a pop", {3, 2, 4}, "WWSRLSR", "...", 0, 2, 0, true},
        // The completed tier one win short of full while its chest waits.
        {"a completed tier waits for its chest", {3, 2, 4}, "WWSRWS", "pc.", 0, 2, 2, true},
        {"the completed tier fills, then the next one shows", {3, 2, 4}, "WWSRWSC", "..", 1, 3, 0, true},
        // After the last tier: the last tier full, its last cell current, no badge.
        {"the day's last tier done", {1, 2}, "WCWWSC", "pc", 1, 2, 0, false},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDay();
        UseTiers(c.tiers);
        MakeBar();
        ASSERT_TRUE(bar->gameObject().activeSelf());
        ASSERT_TRUE(Saved().isJoined);  // the bar joins the day when it is enabled
        int pops = 0;
        for (const char* op = c.script; *op; ++op) {
            switch (*op) {
                case 'W': Service::HandleWin(); break;
                case 'L': Service::HandleLose(); break;
                case 'S': bar->RefreshOrRevealChange(); break;
                case 'R': pops += Reveal(); break;
                case 'C': {
                    const StarDropChestData* tier = Runtime::GetStartingChest(Chest());
                    ASSERT_NE(tier, nullptr);
                    const int32_t to = Chest().GetRequiredWinStreakForTier(tier->StarLevel() - 1);
                    int up = 0;
                    bool wasUp = false;
                    const platform::RoutineHandle handle =
                        bar->StartCoroutine(bar->CoPlayAchieveSequence(tier, std::max(to - 1, 0), to));
                    for (int f = 0; handle.IsRunning() && f < 1200; ++f) {
                        engine->RunFrames(1);
                        const bool now = bar->achieveEffect->effectScaleUp->activeInHierarchy();
                        if (now && !wasUp) ++up;
                        wasUp = now;
                    }
                    pops += up;
                    DrawOut();
                    bar->RefreshUI();
                    break;
                }
            }
        }
        EXPECT_EQ(Cells(), c.cells);
        EXPECT_EQ(ShownTierGroup(), c.tierGroup);
        EXPECT_EQ(pops, c.pops);
        EXPECT_EQ(Saved().lastShownWinStreak, c.lastShown);
        EXPECT_EQ(bar->noti->activeSelf(), c.badge);
        EXPECT_FALSE(bar->IsPlayingAchieveSequence());
        platform::Object::DestroyImmediate(play);
        play = nullptr;
    }
}

TEST_F(ProgressBarWinStreakTest, AnAchieveStepResetsThePreviousCellAndPopsAndShakesTheReachedOne) {
    MakeBar();
    Service::HandleWin();
    Reveal();
    Service::HandleWin();
    platform::RectTransform* chest = bar->extraShakeTargets.front().Get();
    const platform::Vector2 origin = chest->anchoredPosition();
    const platform::RoutineHandle handle = bar->StartCoroutine(bar->CoRevealPendingChange());
    ASSERT_TRUE(bar->IsPlayingAchieveSequence());
    bool shook = false;
    bool effectLabelled = false;
    for (int f = 0; handle.IsRunning() && f < 1200; ++f) {
        engine->RunFrames(1);
        shook = shook || chest->anchoredPosition() != origin;
        effectLabelled = effectLabelled || (bar->achieveEffect->gameObject().activeSelf() &&
                                            bar->achieveEffect->txtIndex->text() == "2");
    }
    EXPECT_TRUE(shook);
    EXPECT_TRUE(effectLabelled);
    EXPECT_EQ(chest->anchoredPosition(), origin);  // the shake ends where it started
    EXPECT_EQ(bar->winStreakProgressItems[0]->imgStreak->transform().localScale().x, 1.f);
    EXPECT_EQ(Cells(), "pc.");
    // The reach effect hides itself a moment after the pop.
    engine->RunSeconds(0.5f);
    EXPECT_FALSE(bar->achieveEffect->gameObject().activeSelf());
}

TEST_F(ProgressBarWinStreakTest, ShowsTheNewDayWithinASecondButNotWhileAnAchievePlays) {
    SetNow("2026-08-10T23:59:50Z");
    MakeBar();
    Service::HandleWin();
    Service::HandleWin();
    Reveal();
    ASSERT_EQ(Cells(), "pc.");

    SetNow("2026-08-11T00:00:01Z");
    engine->RunSeconds(1.05f);
    EXPECT_EQ(Cells(), "...");
    EXPECT_TRUE(Saved().isJoined);
    EXPECT_EQ(Saved().currentWinStreak, 0);

    // An achieve sequence plays across the next midnight: the check waits for it to end.
    Service::HandleWin();
    Service::HandleWin();
    const platform::RoutineHandle handle = bar->StartCoroutine(bar->CoPlayAchieveSequence(
        Service::GetCurrentTierData(Chest()), 0, 2));
    SetNow("2026-08-12T00:00:01Z");
    engine->RunSeconds(1.05f);
    EXPECT_TRUE(bar->IsPlayingAchieveSequence());
    EXPECT_EQ(bar->DisplayedWinStreak(), 1);  // the sequence still draws the old day
    ASSERT_TRUE(engine->RunUntil([&] { return !handle.IsRunning(); }, 600));
    engine->RunSeconds(1.05f);
    EXPECT_EQ(Cells(), "...");
}

TEST_F(ProgressBarWinStreakTest, HidesItselfWithoutTheCardCollection) {
    SetRemote("card_collection_feature", false);
    MakeBar();
    EXPECT_FALSE(bar->gameObject().activeSelf());
    EXPECT_FALSE(Saved().isJoined);
}

TEST_F(ProgressBarWinStreakTest, HidesItselfWithinASecondOfTheCardSeasonsEnd) {
    SetNow("2026-11-30T12:00:00Z");
    MakeBar();
    ASSERT_TRUE(bar->gameObject().activeSelf());
    engine->RunSeconds(1.05f);
    EXPECT_TRUE(bar->gameObject().activeSelf());
    SetNow("2026-12-02T12:00:00Z");
    engine->RunSeconds(1.05f);
    EXPECT_FALSE(bar->gameObject().activeSelf());
}

TEST_F(ProgressBarWinStreakTest, TheTooltipOpensByItselfOnceAfterTheFirstCompletedHomeFlow) {
    auto* manager = platform::GameObject::Create("HomeFlowManager")->AddComponent<HomeFlowManager>();
    MakeBar();
    ProgressBarWinStreak* bound = nullptr;
    EXPECT_EQ(ProgressBarWinStreak::Live(), bar);

    manager->OnFlowCompleted.Invoke();
    EXPECT_TRUE(Tooltip().IsShowing());
    EXPECT_TRUE(Saved().hasShownFirstTimeReveal);
    Tooltip().OnClickClose();
    manager->OnFlowCompleted.Invoke();
    EXPECT_FALSE(Tooltip().IsShowing());

    // Nor on a later run's bar; a tap still opens it.
    platform::Object::DestroyImmediate(play);
    EXPECT_EQ(ProgressBarWinStreak::Live(), nullptr);
    ProgressBarWinStreak::bindStep = [&bound](ProgressBarWinStreak* made) { bound = made; };
    MakeBar();
    EXPECT_EQ(bound, bar);
    manager->OnFlowCompleted.Invoke();
    EXPECT_FALSE(Tooltip().IsShowing());
    bar->buttonOpenTooltip->onClick.Invoke();
    EXPECT_TRUE(Tooltip().IsShowing());
}

// The real home screen, wired as the boot wires it: the bar sits above the Play button and its
// showing joins the day (the home screen's only join of the chest drop).
class ChestDropBarOnHomeTest : public ChestDropUiFixture {
  protected:
    void SetUp() override {
        ChestDropUiFixture::SetUp();
        wiring::HomeScreen();
        TempData::FromGamePlay = false;
        HomeFrame::RegisterTemplates();
        EventCycleRollbackPlugin::ResetAndBootstrap([] { return std::vector<EventCycleRollbackConfigSO*>{}; });
    }
    void TearDown() override {
        EventCycleRollbackPlugin::ClearActivePlugin();
        CommonHook::Home::ClearOnHomeHandleLiveOpsUpdate();
        wiring::UnwireHomeScreen();
        ChestDropUiFixture::TearDown();
    }
};

TEST_F(ChestDropBarOnHomeTest, TheHomeScreenShowsTheBarAboveThePlayButtonAndJoinsTheDay) {
    auto* controller = platform::GameObject::Create("Home")->AddComponent<HomeController>();
    engine->RunFrames(1);
    HomeFrame* frame = controller->HomeFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(engine->RunUntil([frame] { return !frame->ShowTrace().empty(); }, 120));
    ProgressBarWinStreak* shown = ProgressBarWinStreak::Live();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->transform().parent(), &frame->levelHome->buttonPlayHome->transform());
    EXPECT_TRUE(shown->gameObject().activeInHierarchy());
    EXPECT_TRUE(Saved().isJoined);
    EXPECT_GE(shown->winStreakProgressItems.size(), 6u);
}

}  // namespace
