// The home start flow: join, reveal, the pause after a fresh reveal, the start popup and its Start
// gate, the tutorial, the first-flow mark, the online and time gate, the blocked board wait and
// the board; and the token flight without an icon.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DizivUdedaruveHomeStartFixture.h"
#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "framework/util/TMPLocalizeUtils.h"

namespace test {
namespace {

using Starter = DizivUdedaruveHomeStarter;
using Lines = std::vector<std::string>;

using DizivUdedaruveHomeStartTest = HomeStartFixture;

// The start popup shows and records its Start press itself.
#define PRESS_START() ASSERT_TRUE(PressStart()) << "the start popup shows and records Start"

// Plays the whole flow once, one stage at a time. The trace is compared as a complete list at each
// stage, so a popup that comes early, twice or out of order fails there and not only at the end.
TEST_F(DizivUdedaruveHomeStartTest, AFreshPlayerIsJoinedShownTheRevealAPauseThePopupsAndTheBoard) {
    Online(true);
    Trust(InWindow);
    // The player has not joined yet, so the slot source still answers nullopt. The reveal checked
    // below can therefore only follow from the join that RunStart makes.
    home->levelHome->Init();
    // No frame is ticked between this start and the checks that follow, so the join, its request
    // and the start of the reveal must all happen before the routine first yields.
    const platform::RoutineHandle flow = Run(Starter::RunStart());

    // Joined at the player's level, and the join goes to the service at once.
    ASSERT_TRUE(DizivUdedaruveService::HasJoined());
    EXPECT_EQ(lb.Count("Join"), 1);
    EXPECT_TRUE(home->levelHome->IsNightmareRevealRunning());
    EXPECT_TRUE(HomeTrace::lines.empty()) << "nothing shows while the slots are revealed";

    // Waits at most 180 frames, 3 s, but stops on the frame the reveal ends, so the pause is
    // measured from that moment whatever the reveal's length.
    for (int i = 0; i < 180 && home->levelHome->IsNightmareRevealRunning(); ++i) Frames(1);
    ASSERT_FALSE(home->levelHome->IsNightmareRevealRunning());
    EXPECT_TRUE(DizivUdedaruveService::IsHomeSlotsRevealed());
    // The pause after a fresh reveal: the home screen is blocked and nothing shows yet.
    Seconds(0.4);
    EXPECT_TRUE(HomeTrace::lines.empty());
    EXPECT_TRUE(home->IsInputBlocked());
    // 0.4 s is 24 frames and 0.2 s another 12, so the popup has to appear after the 24th and by
    // the 36th frame of the pause.
    Seconds(0.2);
    EXPECT_EQ(HomeTrace::lines, Lines{"start popup"});
    EXPECT_FALSE(home->IsInputBlocked());

    // As a macro, the ASSERT_TRUE returns from the test body itself; inside a helper it would
    // leave only the helper, and the test would run on without a popup.
    PRESS_START();
    Frames(2);
    EXPECT_EQ(HomeTrace::lines, (Lines{"start popup", "tutorial"}));
    EXPECT_FALSE(StoredHas(R"("firstFlowCompleted":true)")) << "marked only once the tutorial closed";
    ASSERT_TRUE(Close<NightmareTutorialPopup>());
    Frames(2);
    // StoredHas looks at the saved text, so a mark set only in memory would not pass.
    EXPECT_TRUE(StoredHas(R"("firstFlowCompleted":true)"));

    // The board waits for the join's answer, with the home screen blocked.
    EXPECT_TRUE(home->IsInputBlocked());
    // The Join answer brings the entries itself. No GetBoard is answered in this case, so the
    // board has to open on what the join returned.
    DizivUdedaruveLbResult joined;
    joined.GroupId = "g-7";
    DizivUdedaruveLeaderboardEntry me;
    me.Rank = 50;
    me.IsPlayer = true;
    joined.Entries = {me};
    ASSERT_TRUE(lb.Answer(joined, "Join"));
    Frames(2);
    EXPECT_EQ(HomeTrace::lines, (Lines{"start popup", "tutorial", "board"}));
    EXPECT_FALSE(home->IsInputBlocked());
    EXPECT_TRUE(Tooltips().empty());
    EXPECT_TRUE(flow.IsRunning()) << "the flow lasts until the board hides";
    ASSERT_TRUE(Close<NightmareLeaderboardPopup>());
    EXPECT_TRUE(EndsWithin(flow, 5));
}

TEST_F(DizivUdedaruveHomeStartTest, AJoinedPlayerWithSlotsShownSeesTheStartPopupFirstWithoutPause) {
    ConfirmedOnline();
    DizivUdedaruveService::MarkHomeSlotsRevealed();
    // Two seconds would be 120 frames. The popup showing after a single frame proves that the
    // delay belongs to a fresh reveal and is skipped when the slots were already marked.
    home->levelHome->revealStartPopupDelay = 2.f;
    home->levelHome->Init();
    Run(Starter::RunStart());
    Frames(1);
    EXPECT_EQ(HomeTrace::lines, Lines{"start popup"});
    EXPECT_EQ(lb.Count("Join"), 0) << "no second join";
    EXPECT_FALSE(home->IsInputBlocked());
}

TEST_F(DizivUdedaruveHomeStartTest, EndsWithoutTutorialOrMarkWhenTheStartPopupIsClosedOrTheJoinRefused) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        Lines shown;
    };
    // The first case joins and stops at the popup; the other two are refused the join, so their
    // expected trace is empty. The lambdas reach the fixture through this, which stays valid when
    // SetUp builds a new home and host.
    const std::vector<Case> cases = {
        {"closed without Start",
         [this] {
             ConfirmedOnline();
             DizivUdedaruveService::MarkHomeSlotsRevealed();
         },
         {"start popup"}},
        {"level not above the unlock level", [] { GameData::Instance()->level = 1; }, {}},
        {"outside the window", [] { platform::DeviceClock::SetUtcNow(WindowEnd.AddDays(1)); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp and will run TearDown after the last case, so each pass
        // tears down first to keep the calls paired. Without the reset, one case's join and trace
        // would leak into the next.
        TearDown();
        SetUp();
        c.arrange();
        const platform::RoutineHandle flow = Run(Starter::RunStart());
        Frames(2);
        EXPECT_EQ(HomeTrace::lines, c.shown);
        // Conditional because the refused cases show no popup to hide.
        if (auto* popup = Showing<NightmareStartPopup>()) popup->Hide();
        EXPECT_TRUE(EndsWithin(flow, 5));
        EXPECT_EQ(HomeTrace::lines, c.shown) << "no tutorial, no board";
        EXPECT_FALSE(StoredHas(R"("firstFlowCompleted":true)"));
        EXPECT_TRUE(Tooltips().empty());
    }
}

TEST_F(DizivUdedaruveHomeStartTest, TheBoardOpensWhenItLoadsWithinThreeSecondsElseTheOfflineTooltip) {
    // The two times lie 6 frames either side of the 180-frame limit: 174 frames for 2.9 s and 186
    // for 3.1 s.
    for (const double answerAfter : {2.9, 3.1}) {
        SCOPED_TRACE(answerAfter);
        TearDown();
        SetUp();
        ConfirmedOnline();
        DizivUdedaruveService::MarkHomeSlotsRevealed();
        // The home screen's own safety timer lifts a block after a second.
        home->thresholdBlock = 1.f;
        // Requests are counted as a difference, so only those this flow sends matter.
        const int boardsBefore = lb.Count("GetBoard");
        const platform::RoutineHandle flow = Run(Starter::RunStart());
        Frames(1);
        PRESS_START();
        Frames(2);
        ASSERT_TRUE(Close<NightmareTutorialPopup>());
        Frames(2);
        ASSERT_EQ(lb.Count("GetBoard") - boardsBefore, 1);
        Seconds(1.5);
        EXPECT_TRUE(home->IsInputBlocked()) << "blocked again after the safety timer";
        // Takes off the 1.5 s just passed and the two frames ticked after the tutorial closed. For
        // 2.9 that leaves 82 frames, and 2 + 90 + 82 = 174.
        Seconds(answerAfter - 1.5 - 2.0 / 60.0);
        // Past the limit an answer may still be delivered if the request is held, and even then
        // the board must stay closed.
        if (lb.HeldCount() > 0) AnswerBoard();
        Frames(2);
        const bool opens = answerAfter < 3.0;
        EXPECT_EQ(Showing<NightmareLeaderboardPopup>() != nullptr, opens);
        EXPECT_EQ(Tooltips(), opens ? Lines{} : Lines{Starter::OfflineText});
        EXPECT_FALSE(home->IsInputBlocked());
        if (auto* board = Showing<NightmareLeaderboardPopup>()) board->Hide();
        EXPECT_TRUE(EndsWithin(flow, 5));
    }
}

TEST_F(DizivUdedaruveHomeStartTest, TheGateOpensOnlineInsideTheWindowByTrustedTimeElseOneTooltip) {
    const std::string mismatch = TMPLocalizeUtils::GetLocalizedString(Starter::MismatchTerm);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool opens;
        std::string tooltip;
    };
    // The caller's text covers both being offline and not knowing trusted time yet; the mismatch
    // text is kept for a trusted time that is known and outside the window.
    const std::vector<Case> cases = {
        {"online, trusted time inside",
         [this] {
             Online(true);
             Trust(InWindow);
         },
         true, ""},
        {"offline", [this] { Trust(InWindow); }, false, "no net"},
        {"online before trusted time", [] { Online(true); }, false, "no net"},
        // The event clock still says running; trusted time has it over.
        {"online, trusted time after the end",
         [this] {
             Online(true);
             Trust(WindowEnd.AddHours(2));
         },
         false, mismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.arrange();
        EXPECT_EQ(Starter::CanOpenLeaderboardElseTooltip("no net"), c.opens);
        EXPECT_EQ(Tooltips(), c.opens ? Lines{} : Lines{c.tooltip});
    }
}

TEST_F(DizivUdedaruveHomeStartTest, TheFlowsGateShowsTheEnglishOfflineTextOnceAfterTheMark) {
    // Neither Online nor Trust is called, so the popup and the tutorial have to work without a
    // connection, and only the gate before the board stops the flow.
    Joined(true);
    DizivUdedaruveService::MarkHomeSlotsRevealed();
    const platform::RoutineHandle flow = Run(Starter::RunStart());
    Frames(1);
    PRESS_START();
    Frames(2);
    ASSERT_TRUE(Close<NightmareTutorialPopup>());
    EXPECT_TRUE(EndsWithin(flow, 5));
    EXPECT_EQ(Tooltips(), Lines{"You need an internet connection!"});
    EXPECT_TRUE(StoredHas(R"("firstFlowCompleted":true)")) << "the mark stays";
    EXPECT_EQ(lb.Count("GetBoard"), 0);
}

TEST_F(DizivUdedaruveHomeStartTest, TokenFlightWithoutAnIconDropsTheTokens) {
    // MakeHome builds no icon, so these 37 tokens have no target. The routine must use them up and
    // end within two frames; if they were kept, a later flight would show them again.
    TempData::NightmareTokensEarned = 37;
    TempData::NightmareTokensCredited = true;
    ASSERT_TRUE(DizivUdedaruveGameplay::HasTokensToFly());
    EXPECT_TRUE(EndsWithin(Run(Starter::PlayTokenFly()), 2));
    EXPECT_FALSE(DizivUdedaruveGameplay::HasTokensToFly());
    EXPECT_EQ(DizivUdedaruveGameplay::TakeTokensToFly(), 0) << "nothing left for a later flight";
    EXPECT_FALSE(home->IsInputBlocked());
}

}  // namespace
// The icon's tap during the event: without a board yet it explains and loads one (a tap while
// that load runs does nothing); with one it opens the board, whose hide refreshes the icon.
TEST_F(DizivUdedaruveHomeStartTest, TheIconsTapExplainsAndLoadsOnceThenOpensTheLoadedBoard) {
    ConfirmedOnline();
    const std::string noInternet = TMPLocalizeUtils::GetLocalizedString(Starter::NoInternetTerm);
    const int boardsBefore = lb.Count("GetBoard");
    Starter::OpenLeaderboard();
    Frames(1);
    EXPECT_EQ(Tooltips(), Lines{noInternet});
    EXPECT_EQ(lb.Count("GetBoard") - boardsBefore, 1);
    EXPECT_EQ(Showing<NightmareLeaderboardPopup>(), nullptr);

    // The first request is still held here, so this tap must add neither a second tooltip nor a
    // second GetBoard.
    Starter::OpenLeaderboard();
    Frames(1);
    EXPECT_EQ(Tooltips(), Lines{noInternet}) << "nothing while the board loads";
    EXPECT_EQ(lb.Count("GetBoard") - boardsBefore, 1);

    AnswerBoard();
    Frames(2);
    Starter::OpenLeaderboard();
    Frames(1);
    NightmareLeaderboardPopup* board = Showing<NightmareLeaderboardPopup>();
    ASSERT_NE(board, nullptr);
    // Still the single line from the first tap: opening a loaded board adds no tooltip.
    EXPECT_EQ(Tooltips(), Lines{noInternet});
    EXPECT_TRUE(board->GetActionHide()) << "the icon's refresh rides on the board's hide";
    board->Hide();
    Frames(1);
    EXPECT_EQ(Showing<NightmareLeaderboardPopup>(), nullptr);
}

}  // namespace test
