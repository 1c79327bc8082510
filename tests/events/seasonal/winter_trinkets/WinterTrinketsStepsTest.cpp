// The Winter Trinkets start and end steps, run by the real flow manager with the mini-game's
// switch forced on (and once at the game's own answer, off). The unlock popup is the shipped
// template; the board is a stand-in that shows and hides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/EventService.h"
#include "events/seasonal/winter_trinkets/ChristmasWinterTrinketsEndStepSO.h"
#include "events/seasonal/winter_trinkets/ChristmasWinterTrinketsStartStepSO.h"
#include "events/seasonal/winter_trinkets/WinterTrinketsFixture.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsEndQuitPopup.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsUnlockPopup.h"

namespace winter_trinkets_test {
namespace {

using Start = ChristmasWinterTrinketsStartStepSO;
using End = ChristmasWinterTrinketsEndStepSO;

// Adds the unlock popup's template to the fixture, and a shortcut to the state in which the end
// step is due. Tests that need a board register its template themselves, since some depend on
// there being none.
class WinterTrinketsStepsTest : public WinterTrinketsFixture {
  protected:
    void SetUp() override {
        // The base comes first: it builds the engine and the records. Template notes the name it
        // adds, so the base's TearDown takes the popup out again.
        WinterTrinketsFixture::SetUp();
        Template(WinterTrinketsUnlockPopup::TemplateName, [] { WinterTrinketsUnlockPopup::RegisterTemplates(); });
    }
    // The session's time is up with the board started at that layout.
    void TimeUp(int32_t layout, std::vector<int32_t> claimed, int32_t pickaxes) {
        // The order matters. Session counts its hour from the present clock, 10:00 in a fresh
        // test, so the window ends at 11:00, and only then does the clock move there. Moved first,
        // it would push the end to 12:00. The clock stops exactly on the end, so that moment
        // already counts as time up.
        Session(true, 1);
        Board(layout, std::move(claimed), pickaxes);
        SetNow(DateTime(2026, 12, 20, 11, 0, 0, DateTimeKind::Local));
    }
    static FeatureData& Feature() {
        return *Metricove::Data().GetFeatureData(FeatureType::christmas_winter_trinkets);
    }
};

TEST_F(WinterTrinketsStepsTest, TheGameKeepsTheSwitchOffSoNeitherStepRuns) {
    // Takes away the override that SetUp put in place, leaving the game's own answer.
    ChristmasIapService::OverrideMinigameSwitchForTests(std::nullopt);
    EXPECT_FALSE(EventService::IsChristmasMinigame());
    Start* start = Flow<Start>();
    Session(false);
    EXPECT_FALSE(start->OnCanExecute());
    End* end = platform::ScriptableObject::CreateInstance<End>();
    // Flow replaces the list of steps, so this one is added after it; TearDown destroys what the
    // list holds.
    steps.push_back(end);
    // Time up and no pickaxes: with the switch on the end step would run, so the refusal comes
    // from the switch.
    TimeUp(1, {0}, 0);
    EXPECT_FALSE(end->OnCanExecute());
    // Even run by hand, the routines open nothing.
    host->StartCoroutine(start->OnExecute());
    host->StartCoroutine(end->OnExecute());
    engine->RunFrames(3);
    EXPECT_EQ(FrameManager::Instance()->CountFramesActive(), 0);
    EXPECT_EQ(MiniGameData1::Instance()->claimed, std::vector<int32_t>{0});
}

TEST_F(WinterTrinketsStepsTest, TheStartStepRunsOnlyBetweenTheSessionsStartAndTheBoards) {
    struct Case {
        const char* what;
        std::function<void(WinterTrinketsPayload&)> change;
        bool runs;
    };
    // The first row is the state that runs, and the others change one flag of it, so a failing row
    // names the flag responsible.
    const std::vector<Case> cases = {
        {"session started, board not", [](WinterTrinketsPayload&) {}, true},
        {"board started", [](WinterTrinketsPayload& p) { p.startedMinigame = true; }, false},
        {"session ended", [](WinterTrinketsPayload& p) { p.endedSession = true; }, false},
        {"session finished", [](WinterTrinketsPayload& p) { p.finishSession = true; }, false},
        {"session not started", [](WinterTrinketsPayload& p) { p.startedSession = false; }, false},
    };
    Start* start = Flow<Start>();
    // Must stay ahead of the loop, whose first Session call saves a payload.
    EXPECT_FALSE(start->OnCanExecute()) << "no payload";
    for (const Case& c : cases) {
        // A new payload per row, so a flag changed by one case doesn't reach the next.
        auto payload = Session(false);
        c.change(*payload);
        EXPECT_EQ(start->OnCanExecute(), c.runs) << c.what;
    }
}

TEST_F(WinterTrinketsStepsTest, ClosingTheUnlockPopupStillStartsTheBoardAndTheStepNeverReturns) {
    Session(false);
    // Leftovers of an earlier board. Opening the popup must replace them with layout 0, no claims
    // and 3 pickaxes.
    Board(2, {0, 1}, 7);
    Flow<Start>();
    StartFlow(HomeFlowTrigger::EntryToHome);
    auto* popup = Showing<WinterTrinketsUnlockPopup>();
    ASSERT_NE(popup, nullptr);
    // Started as the popup opens, whichever button is pressed.
    EXPECT_TRUE(Payload()->startedMinigame);
    const MiniGameData1& board = *MiniGameData1::Instance();
    EXPECT_EQ(board.Pickaxes(), 3);
    EXPECT_EQ(board.Layout(), 0);
    EXPECT_TRUE(board.claimed.empty());
    EXPECT_EQ(Feature().OpenType, FeatureData::OpenTypeEnum::Auto);

    ASSERT_TRUE(Tap(popup->btnClose));
    popup->OnStartPlay();  // a second tap of the other button before the hide: nothing
    ASSERT_TRUE(FlowEnds());
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(Showing<WinterTrinketsPopup>(), nullptr);
    EXPECT_EQ(next->ran, 1);
    // Still close: the later OnStartPlay must not overwrite the first action with proceed.
    EXPECT_EQ(Feature().FirstAction, FeatureAction::close);
    EXPECT_TRUE(Feature().IsPushFirstShow);

    // Stored: a restart finds the board started and its pickaxes.
    EventPayloadStorage::ForgetAll();
    // The payload was dropped from memory above and the board record is read again here, so the
    // checks below see what was stored.
    MiniGameData1::Load();
    EXPECT_TRUE(Payload()->startedMinigame);
    EXPECT_EQ(MiniGameData1::Instance()->Pickaxes(), 3);
    // Back to zero, so that the count of 1 at the end belongs to the second flow. In that flow the
    // start step is passed over, because the board has already started.
    next->ran = 0;
    StartFlow(HomeFlowTrigger::GameToHome);
    ASSERT_TRUE(FlowEnds());
    EXPECT_EQ(Showing<WinterTrinketsUnlockPopup>(), nullptr);
    EXPECT_EQ(next->ran, 1);
}

TEST_F(WinterTrinketsStepsTest, PlayHoldsTheFlowAtTheStartStepWhileTheBoardShows) {
    StandInBoardTemplate();
    Session(false);
    Flow<Start>();
    StartFlow(HomeFlowTrigger::EntryToHome);
    auto* popup = Showing<WinterTrinketsUnlockPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Tap(popup->btnStartPlay));
    // Time for the popup to finish hiding and the board to open in its place.
    engine->RunFrames(30);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    auto* board = Showing<WinterTrinketsPopup>();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(flow->IsPaused());
    EXPECT_EQ(next->ran, 0) << "the flow waits for the board";
    EXPECT_EQ(Feature().FirstAction, FeatureAction::proceed);

    // The board's hide is what releases the flow; the popup's own hide, already over by now, did
    // not.
    board->Hide(nullptr, true);
    ASSERT_TRUE(FlowEnds());
    EXPECT_EQ(next->ran, 1);
}

TEST_F(WinterTrinketsStepsTest, PlayWithoutABoardLetsTheFlowGoOn) {
    // No board template: nothing would ever resume a flow held for it.
    ASSERT_FALSE(platform::Templates::Has(WinterTrinketsPopup::TemplateName));
    Session(false);
    Flow<Start>();
    StartFlow(HomeFlowTrigger::EntryToHome);
    auto* popup = Showing<WinterTrinketsUnlockPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Tap(popup->btnStartPlay));
    // A flow held for the missing board would use up the frame limit and fail here.
    ASSERT_TRUE(FlowEnds());
    EXPECT_EQ(next->ran, 1);
}

TEST_F(WinterTrinketsStepsTest, TheEndStepWaitsForTheTimeAndNotForAHomeEntryWithPickaxesLeft) {
    struct Case {
        const char* what;
        bool timeUp;
        int32_t pickaxes;
        HomeFlowTrigger trigger;
        bool runs;
    };
    // Pickaxes hold the step back on entering home and not on the way back from a level; with none
    // left, entering home is enough.
    const std::vector<Case> cases = {
        {"time left", false, 0, HomeFlowTrigger::GameToHome, false},
        {"time up, pickaxes left, entering home", true, 2, HomeFlowTrigger::EntryToHome, false},
        {"time up, pickaxes left, back from a level", true, 2, HomeFlowTrigger::GameToHome, true},
        {"time up, no pickaxe, entering home", true, 0, HomeFlowTrigger::EntryToHome, true},
    };
    End* end = Flow<End>();
    for (const Case& c : cases) {
        // An earlier row may have left the clock at 11:00. Session measures its hour from the
        // clock, so it is set back first to make every window end at 11:00.
        SetNow(DateTime(2026, 12, 20, 10, 0, 0, DateTimeKind::Local));
        Session(true, 1);
        Board(1, {0}, c.pickaxes);
        if (c.timeUp) SetNow(DateTime(2026, 12, 20, 11, 0, 0, DateTimeKind::Local));
        // Called for its effect, not its answer: this is where the flow learns the row's trigger,
        // on which the step's own answer depends.
        flow->HasExecutableStep(c.trigger);
        EXPECT_EQ(end->OnCanExecute(), c.runs) << c.what;
    }
    // The last row left the clock at 11:00, so this window ends at 12:00, the time set next. The
    // board record still has no pickaxes, which leaves the unstarted board as the reason to
    // refuse.
    Session(false, 1);
    SetNow(DateTime(2026, 12, 20, 12, 0, 0, DateTimeKind::Local));
    EXPECT_FALSE(end->OnCanExecute()) << "a board never started has nothing to end";
}

TEST_F(WinterTrinketsStepsTest, WithPickaxesLeftTheEndStepReopensTheBoardAndWaits) {
    StandInBoardTemplate();
    // Two pickaxes left, so the flow below must start with GameToHome; an entry to home would pass
    // the step over.
    TimeUp(1, {0}, 2);
    Flow<End>();
    StartFlow(HomeFlowTrigger::GameToHome);
    auto* board = Showing<WinterTrinketsPopup>();
    ASSERT_NE(board, nullptr);
    engine->RunFrames(10);
    EXPECT_EQ(next->ran, 0);
    board->Hide(nullptr, true);
    ASSERT_TRUE(FlowEnds());
    EXPECT_EQ(next->ran, 1);
    EXPECT_EQ(MiniGameData1::Instance()->claimed, std::vector<int32_t>{0}) << "the board's stages are its own";
}

// The real board under the end step: its last chance holds the flow, and quitting releases it.
TEST_F(WinterTrinketsStepsTest, TheBoardsLastChanceHoldsTheEndStepsFlowUntilThePlayerQuits) {
    // The board and its block template, each unregistered afterwards when this test added it.
    for (const char* name : {WinterTrinketsPopup::TemplateName, "WinterTrinkets/Block"})
        if (!platform::Templates::Has(name)) added.push_back(name);
    // One call adds both templates, while Template records a single name. The names are therefore
    // noted beforehand, as long as Has can still tell whether they were there.
    WinterTrinketsPopup::RegisterTemplates();
    Template(WinterTrinketsEndQuitPopup::TemplateName, [] { WinterTrinketsEndQuitPopup::RegisterTemplates(); });
    TimeUp(1, {0}, 2);
    Flow<End>();
    StartFlow(HomeFlowTrigger::GameToHome);
    auto* board = Showing<WinterTrinketsPopup>();
    ASSERT_NE(board, nullptr);
    // The board needs some frames of its own before it reaches the last chance and pauses the
    // flow.
    ASSERT_TRUE(engine->RunUntil([&] { return board->PausedFlow(); }, 120));
    EXPECT_TRUE(flow->IsPaused()) << "the last chance holds the flow";
    engine->RunFrames(30);
    EXPECT_EQ(next->ran, 0);

    board->OnClose();
    auto* quit = Showing<WinterTrinketsEndQuitPopup>();
    ASSERT_NE(quit, nullptr) << "the time is up with pickaxes left";
    // Closing this popup confirms the quit: the flow resumes, the board hides and the two pickaxes
    // left are given up.
    quit->OnClose();
    ASSERT_TRUE(FlowEnds(240)) << "quitting resumes the flow";
    EXPECT_EQ(next->ran, 1);
    EXPECT_EQ(MiniGameData1::Instance()->Pickaxes(), 0);
    EXPECT_FALSE(board->gameObject().activeSelf());
}

TEST_F(WinterTrinketsStepsTest, WithoutPickaxesTheEndStepGrantsTheStagesLeftUnclaimed) {
    // Nothing due: the flow goes on at once.
    TimeUp(2, {0, 1}, 0);
    Flow<End>();
    StartFlow(HomeFlowTrigger::EntryToHome);
    ASSERT_TRUE(FlowEnds());
    EXPECT_EQ(Showing<PurchaseSuccessPopup>(), nullptr);
    EXPECT_EQ(next->ran, 1);

    // Stage 1 completed but not claimed: granted and shown while the flow waits.
    Board(2, {0}, 0);
    // The clock and the session are unchanged, so the end step is due again; the shorter claimed
    // list alone makes the difference.
    GameData::Instance()->coin = 0;
    next->ran = 0;
    StartFlow(HomeFlowTrigger::EntryToHome);
    auto* shown = Showing<PurchaseSuccessPopup>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Rewards(), std::vector<Reward>{Reward(Reward::Type::Coins, 200)});
    // Paid and marked as claimed while the popup is still showing, so the grant doesn't depend on
    // the player closing it.
    EXPECT_EQ(GameData::Instance()->coin, 200);
    EXPECT_EQ(MiniGameData1::Instance()->claimed, (std::vector<int32_t>{0, 1}));
    engine->RunFrames(10);
    EXPECT_TRUE(flow->IsPaused());
    EXPECT_EQ(next->ran, 0);
    shown->Hide(nullptr, true);
    ASSERT_TRUE(FlowEnds());
    EXPECT_EQ(next->ran, 1);
}

TEST_F(WinterTrinketsStepsTest, ACatchUpThatPresentsNothingLetsTheFlowGoOn) {
    // A stage that pays nothing is claimed without a presentation to wait for.
    stages->stages[1].rewardPreview.rewards = std::vector<Reward>{};
    // Stage 1 is the one stage due here, so the whole catch-up has nothing to present.
    TimeUp(2, {0}, 0);
    Flow<End>();
    StartFlow(HomeFlowTrigger::EntryToHome);
    ASSERT_TRUE(FlowEnds());
    EXPECT_EQ(next->ran, 1);
    // Claimed even though it paid nothing, so it isn't due again the next time the step runs.
    EXPECT_EQ(MiniGameData1::Instance()->claimed, (std::vector<int32_t>{0, 1}));
}

}  // namespace
}  // namespace winter_trinkets_test
