// The main screen's presentations: who jumps and who sinks at a jump, a final jump and a loss,
// the order and the stagger of the sinking, what each sequence tells as it ends, the players
// counter, and the designers' previews.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "SwampQuestMainScreenFixture.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"

namespace {

using platform::GameObject;
using platform::Ref;
using platform::Vector3;
using Mode = SwampQuestPresentation;

// Adds to the fixture what the tests share: reading an avatar's place, telling which avatars a
// sequence removed, and playing one presentation to its end. The Refs taken before a sequence are
// the evidence: one that tests false afterwards belongs to an avatar that sank and was destroyed.
class SwampQuestMainScreenPresentationsTest : public swamp_main_test::SwampQuestMainScreenFixture {
  protected:
    // Height and side are compared within 0.01 and depth is left out. A null avatar ends this
    // helper, not the calling test, since a fatal assertion returns from its own function.
    static void ExpectAt(GameObject* avatar, Vector3 where, const std::string& what) {
        ASSERT_NE(avatar, nullptr) << what;
        const Vector3 p = avatar->transform().position();
        EXPECT_NEAR(p.x, where.x, 1e-2f) << what;
        EXPECT_NEAR(p.y, where.y, 1e-2f) << what;
    }
    // Serves positions and scales alike, because a tween may begin with a squash before the avatar
    // leaves its place.
    static bool Moved(Vector3 a, Vector3 b) {
        return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) > 1e-4f;
    }
    // The slots (as laid out) whose avatars are gone.
    static std::set<int32_t> GoneSlots(const std::vector<Ref<GameObject>>& laidOut) {
        // The index in the list is taken as the slot, so the list must have been captured in
        // formation order for the result to be compared with a roster's slots.
        std::set<int32_t> gone;
        for (size_t i = 0; i < laidOut.size(); ++i)
            if (!laidOut[i]) gone.insert(static_cast<int32_t>(i));
        return gone;
    }
    // The board's avatars in formation order, read from where they stand: a sequence may already
    // have moved the eliminated to the end of the board's list before its first wait. Rows run up
    // the screen, the left one of a row first.
    std::vector<Ref<GameObject>> BySlot() const {
        std::vector<Ref<GameObject>> bots = BotRefs();
        // Heights within 0.001 count as one row and are then ordered by x, so rounding does not
        // split a row. The comparison reads through the Refs, so the list must be sorted while all
        // its avatars still exist.
        std::stable_sort(bots.begin(), bots.end(), [](const Ref<GameObject>& a, const Ref<GameObject>& b) {
            const Vector3 pa = a->transform().position(), pb = b->transform().position();
            if (std::abs(pa.y - pb.y) > 1e-3f) return pa.y < pb.y;
            return pa.x < pb.x;
        });
        return bots;
    }
    // Shows the screen on a presentation of the record's state and plays it to its end; the
    // board as the sequence first laid it out is handed back.
    bool Present(Mode mode, std::vector<Ref<GameObject>>& laidOut) {
        // The order matters: the mode is set before the show starts its sequence, and the board is
        // read straight after the show, before a frame runs and anybody can be destroyed. The
        // wait's result is returned for the caller to assert.
        screen->Setup(mode, nullptr, false);
        screen->OnShow(nullptr, /*instant=*/true);
        laidOut = BySlot();
        return engine->RunUntil([&] { return !screen->IsAnimating(); }, 60 * 20);
    }
    // For the building blocks run on their own: the periodic refresh would write the counters
    // from the record and switch to the run's own presentation meanwhile.
    void QuietScreen() { screen->SetEnabled(false); }
};

// An ordinary jump sinks three, or all if fewer stand there: five bots give 2 jumping and 3
// sinking whether the leaf ahead shows nine or none. The jump to leaf 8 uses the count asked
// instead, capped by who is there: keeping 1 of 5 sinks 4, and asking for 7 of 3 sinks none.
TEST_F(SwampQuestMainScreenPresentationsTest, AJumpSinksExactlyTheJumpSinkCountWhateverTheLeafAheadShows) {
    struct Case {
        const char* name;
        int bots, toStep, keepCount;
        bool userJumps;
        int jumped, sunk;
    } cases[] = {
        {"five bots, nine shown ahead", 5, 3, 9, true, 2, 3},
        {"five bots, none shown ahead", 5, 3, 0, true, 2, 3},
        {"two bots: both sink", 2, 3, 9, true, 0, 2},
        {"the others' last jump keeps the count asked", 5, 8, 1, false, 1, 4},
        {"asking to keep more than stand there keeps them all", 3, 8, 7, false, 3, 0},
    };
    QuietScreen();
    for (const Case& c : cases) {
        // The record and the board both stand on the leaf being left, one below the target.
        Running(c.toStep - 1);
        path->Layout(c.toStep - 1, c.bots, c.toStep - 1);
        const Vector3 userBefore = user->transform().position();
        // A leftover deadline is planted so that its removal can be seen when the player jumps.
        screen->timer->overrideEnd = swamp_main_test::kNow;
        // Taken before the jump; afterwards the board's own list holds other avatars in other
        // places.
        const std::vector<Ref<GameObject>> laidOut = BotRefs();

        // No player count is passed, so nothing but the jump itself runs here.
        ASSERT_TRUE(RunToEnd(screen->JumpAll(c.toStep, c.keepCount, c.userJumps, std::nullopt))) << c.name;
        EXPECT_EQ(Alive(laidOut), c.jumped) << c.name;
        EXPECT_EQ(static_cast<int>(GoneSlots(laidOut).size()), c.sunk) << c.name;
        // The survivors close up: they take slots 0 to jumped - 1 of a formation sized for them
        // alone, not the slots they held on the leaf they left. Slot -1 is the player's spot.
        for (int i = 0; i < c.jumped; ++i)
            ExpectAt(Bots()[static_cast<size_t>(i)], path->PointPosition(c.toStep, i, c.jumped),
                     std::string(c.name) + ": survivor " + std::to_string(i) + " in formation ahead");
        if (c.userJumps) {
            ExpectAt(user, path->PointPosition(c.toStep, -1, 0), std::string(c.name) + ": the player ahead");
            EXPECT_EQ(screen->UserStep(), c.toStep) << c.name;
            EXPECT_FALSE(screen->timer->overrideEnd.has_value()) << c.name << ": the new milestone's deadline shows";
        } else {
            ExpectAt(user, userBefore, std::string(c.name) + ": the player stays");
        }
        // The leaf left behind must be both recorded as sunk and scaled to nothing, also when the
        // player did not jump.
        EXPECT_TRUE(path->SunkLeaves().contains(c.toStep - 1)) << c.name;
        EXPECT_EQ(path->milestonePoints[static_cast<size_t>(c.toStep - 1)]->localScale().x, 0.f) << c.name;
    }
}

// With nobody to sink, the leaf must still go down. This also fixes that the sequence's end is not
// tied to the running player count.
TEST_F(SwampQuestMainScreenPresentationsTest, AJumpWithoutBotsStillShrinksTheLeafAndDoesNotWaitForTheCount) {
    QuietScreen();
    Running(2);
    path->Layout(2, 0, 2);
    // Gives the count a number to start from; a text already at 60 would leave nothing to animate.
    screen->SetPlayersText(90);
    ASSERT_TRUE(RunToEnd(screen->JumpAll(3, 0, true, 60)));
    EXPECT_EQ(path->milestonePoints[2]->localScale().x, 0.f);
    EXPECT_TRUE(path->SunkLeaves().contains(2));
    EXPECT_EQ(Played("swamp_milestone_sink"), 1);
    EXPECT_NE(screen->PlayersText(), "60/100") << "the count still runs when the jump has ended";
    // Two more seconds let the count finish by itself after the routine has ended.
    engine->RunSeconds(2.0);
    EXPECT_EQ(screen->PlayersText(), "60/100");
}

// Measures the stagger by ticking finely and noting when each avatar first leaves its rest pose,
// then compares those times relative to the player's.
TEST_F(SwampQuestMainScreenPresentationsTest, ALossSinksThePlayerFirstAndTwoBotsAfterWhileTwoJumpOn) {
    QuietScreen();
    Lost(2);
    path->Layout(2, 4, 2);
    const std::vector<Ref<GameObject>> laidOut = BotRefs();
    // The player is entry 0, so the bot in laidOut[i] is watched[i + 1]; the index arithmetic
    // below depends on this offset.
    std::vector<GameObject*> watched{user};
    for (const auto& bot : laidOut) watched.push_back(bot.Get());
    // Both position and scale are kept, as either may be the first to change.
    std::map<GameObject*, std::pair<Vector3, Vector3>> rest;
    for (GameObject* a : watched) rest[a] = {a->transform().position(), a->transform().localScale()};

    // The first frame each avatar moves (or squashes) is when its tween started.
    constexpr double kStep = 0.002;
    // At 2 ms a tick, the 50 ms stagger spans 25 ticks, and the 5 ms tolerance below leaves room
    // for two ticks of sampling error.
    std::map<GameObject*, double> started;
    platform::RoutineHandle handle = screen->StartCoroutine(screen->LoseAnim(3));
    double now = 0;
    // The limit of 5000 ticks is ten simulated seconds; a sequence still running then fails the
    // assertion after the loop.
    for (int frame = 0; frame < 5000 && handle.IsRunning(); ++frame) {
        engine->Tick(kStep);
        now += kStep;
        for (size_t k = 0; k < watched.size(); ++k) {
            GameObject* a = watched[k];
            // The raw pointers outlive the bots that sink, so the matching Ref is tested before a
            // pointer is used. The player needs no such test: sinking only deactivates that
            // avatar.
            if (started.contains(a) || (k > 0 && !laidOut[k - 1])) continue;
            const auto& [position, scale] = rest[a];
            if (Moved(a->transform().position(), position) || Moved(a->transform().localScale(), scale))
                started[a] = now;
        }
    }
    ASSERT_FALSE(handle.IsRunning());

    // Two bots sink on a loss, against three on an ordinary jump, so four bots leave two.
    ASSERT_EQ(Alive(laidOut), 2) << "two of four bots jump on";
    for (int i = 0; i < 2; ++i)
        ExpectAt(Bots()[static_cast<size_t>(i)], path->PointPosition(3, i, 2), "survivor " + std::to_string(i));
    ASSERT_TRUE(started.contains(user));
    std::vector<double> botDelays;
    for (size_t i = 0; i < laidOut.size(); ++i) {
        if (laidOut[i]) {
            EXPECT_LT(started[watched[i + 1]], started[user]) << "the survivors jump before anyone sinks";
        } else {
            ASSERT_TRUE(started.contains(watched[i + 1]));
            // Measured from the player's own start, which takes the time spent on the survivors'
            // jump out of the figure.
            botDelays.push_back(started[watched[i + 1]] - started[user]);
        }
    }
    // The order in which the bots sink need not be their slot order, so the delays are sorted
    // before the first and second are checked.
    std::sort(botDelays.begin(), botDelays.end());
    ASSERT_EQ(botDelays.size(), 2u);
    EXPECT_NEAR(botDelays[0], 0.05, 0.005);
    EXPECT_NEAR(botDelays[1], 0.10, 0.005);
    EXPECT_FALSE(user->activeSelf()) << "the player sank";
    // A sinker is placed under a mask while it goes down. The player's avatar is used again, so it
    // must be back under the profiles when the mask goes.
    EXPECT_EQ(user->transform().parent(), &profiles->transform()) << "under its own parent";
    EXPECT_TRUE(path->SunkLeaves().contains(2));
}

// Checks the report against what is left on the board. For an ordinary jump the record already
// stands on leaf 3 and the sequence replays the way there from leaf 2: ten bots, three sunk, seven
// standing.
TEST_F(SwampQuestMainScreenPresentationsTest, EverySequenceTellsWhatItPlayedAsItEnds) {
    struct Case {
        const char* name;
        Mode mode;
        int toStep, jumped, sunk;
        // Simulated players standing afterwards, and the player's leaf (-1: the player sank).
        int standing, userStep;
    } cases[] = {
        // Ten bots on leaf 2 (eleven shown there, the player included); three sink.
        {"jump", Mode::Jump, 3, 7, 3, 7, 3},
        {"half progress", Mode::HalfProgress, 3, 0, 0, 9, 3},
        // Four bots stay on leaf 7.
        {"the player's final jump", Mode::UserFinalJump, 8, 0, 0, 4, 8},
        // One winner in all, the player: nobody else jumps.
        {"the others' final jump", Mode::OthersFinalJump, 8, 0, 4, 0, 8},
        // Nine bots on leaf 3; two sink with the player.
        {"loss", Mode::LoseAnim, 4, 7, 2, 7, -1},
    };
    for (const Case& c : cases) {
        switch (c.mode) {
            case Mode::Jump: Running(3); break;
            // Running hands back the record itself, so this sets one level won of the two that the
            // stage needs.
            case Mode::HalfProgress: Running(3, /*stage=*/2).subProgress = 1; break;
            case Mode::UserFinalJump: Won(5); break;
            case Mode::OthersFinalJump: Won(1); break;
            // The report's sunk count covers simulated players only: a loss tells 2, although the
            // player goes down as well.
            default: Lost(3); break;
        }
        // Emptied for each case, so a size of one below proves that the sequence reported once and
        // not twice.
        reports.clear();
        std::vector<Ref<GameObject>> laidOut;
        ASSERT_TRUE(Present(c.mode, laidOut)) << c.name;
        ASSERT_EQ(reports.size(), 1u) << c.name;
        const SwampQuestPresentationReport& told = reports.front();
        EXPECT_EQ(told.mode, c.mode) << c.name;
        EXPECT_EQ(told.toStep, c.toStep) << c.name;
        EXPECT_EQ(told.jumped, c.jumped) << c.name;
        EXPECT_EQ(told.sunk, c.sunk) << c.name;
        EXPECT_EQ(told.winners, State().winners) << c.name;
        EXPECT_EQ(Alive(laidOut), c.standing) << c.name;
        if (c.userStep < 0) {
            EXPECT_FALSE(user->activeSelf()) << c.name;
        } else {
            EXPECT_TRUE(user->activeSelf()) << c.name;
            EXPECT_EQ(screen->UserStep(), c.userStep) << c.name;
            ExpectAt(user, path->PointPosition(c.userStep, -1, 0), c.name);
        }
        // A half step moves nobody. What it changes is the bubble, which must be left showing 1 of
        // 2.
        if (c.mode == Mode::HalfProgress) {
            EXPECT_EQ(screen->BubbleLevelText(), screen->BubbleText(1, 2)) << "the bubble ends on the level won";
        }
    }
}

// The number jumping on is the smaller of two limits: places shown on the last leaf besides the
// player, and winners besides the player. Five winners give min(2, 4) = 2, one winner gives min(2,
// 0) = 0.
TEST_F(SwampQuestMainScreenPresentationsTest, TheOthersFinalJumpKeepsBelowTheWinnersAndHandsThemToTheRewardPopup) {
    struct Case {
        const char* name;
        int winners;
        bool roster;
        int jumped;
    } cases[] = {
        // First: the board has never built a roster.
        {"no roster: the same count, no winners handed on", 5, false, 2},
        {"one winner: the player alone", 1, true, 0},
        // Three shown on the last leaf: two simulated players, fewer than the other four winners.
        {"five winners", 5, true, 2},
    };
    for (const Case& c : cases) {
        Won(c.winners);
        // Both statics get values that no case expects, so a sequence that failed to write them
        // could not pass on what an earlier case left.
        SwampQuestBotRoster::LastFinalSeed = 0;
        SwampQuestBotRoster::LastFinalWinners = std::vector<int32_t>{42};
        std::vector<Ref<GameObject>> laidOut;
        if (c.roster) {
            ASSERT_TRUE(Present(Mode::OthersFinalJump, laidOut)) << c.name;
        } else {
            // Shown, the screen builds the run's roster: the sequence runs on its own here.
            QuietScreen();
            // Setup alone starts nothing; the sequence is started by hand, and its board is read
            // before the first tick.
            screen->Setup(Mode::OthersFinalJump, nullptr, false);
            platform::RoutineHandle handle = screen->StartCoroutine(screen->PlaySequence(State()));
            laidOut = BySlot();
            ASSERT_TRUE(engine->RunUntil([&] { return !handle.IsRunning(); }, 60 * 20)) << c.name;
            // The following cases go through a normal show, which needs the screen enabled again.
            screen->SetEnabled(true);
        }

        ASSERT_EQ(laidOut.size(), 4u) << c.name;
        EXPECT_EQ(Alive(laidOut), c.jumped) << c.name;
        // The seed is handed on even without a roster; it is the winners list that is then
        // cleared.
        EXPECT_EQ(SwampQuestBotRoster::LastFinalSeed, 77) << c.name;
        if (c.roster) {
            const SwampQuestBotRoster& roster = *path->Roster();
            ASSERT_TRUE(SwampQuestBotRoster::LastFinalWinners.has_value()) << c.name;
            EXPECT_EQ(*SwampQuestBotRoster::LastFinalWinners, roster.FinalWinners(c.jumped)) << c.name;
            // Slots are compared, not just their number, which is why the board was captured in
            // formation order.
            EXPECT_EQ(GoneSlots(laidOut), roster.FinalSinkSlots(c.jumped)) << c.name << ": the roster's losers sank";
        } else {
            EXPECT_FALSE(SwampQuestBotRoster::LastFinalWinners.has_value()) << c.name;
        }
        EXPECT_EQ(screen->PlayersText(), std::to_string(c.winners) + "/100") << c.name << ": counted to the winners";
    }
}

// A jump must look the same whenever the run is shown, so its sinkers may not depend on the global
// random state. A loss draws from that state, so its sinkers may differ between showings.
TEST_F(SwampQuestMainScreenPresentationsTest, JumpSinkersFollowTheRunsSeedWhileLossSinkersAreDrawnAfresh) {
    for (uint32_t global : {1u, 2u, 3u}) {
        platform::Random::InitState(global);
        Running(3);
        std::vector<Ref<GameObject>> laidOut;
        ASSERT_TRUE(Present(Mode::Jump, laidOut));
        // Read from the roster that the show built, and compared under three different global
        // states.
        const std::set<int32_t> seeded = path->Roster()->JumpSinkSlots(3);
        ASSERT_EQ(seeded.size(), 3u);
        EXPECT_EQ(GoneSlots(laidOut), seeded) << "global random state " << global;
    }
    // A set of sets folds equal draws together, so a size above one means that at least two
    // showings differed.
    std::set<std::set<int32_t>> drawn;
    for (uint32_t global : {1u, 2u, 3u, 4u, 5u, 6u}) {
        platform::Random::InitState(global);
        Lost(3);
        std::vector<Ref<GameObject>> laidOut;
        ASSERT_TRUE(Present(Mode::LoseAnim, laidOut));
        const std::set<int32_t> gone = GoneSlots(laidOut);
        ASSERT_EQ(gone.size(), 2u);
        // Nine bots stand on the leaf, two to a row in front, so the three front rows are slots 0
        // to 5 and the highest slot drawn must be below 6.
        EXPECT_LT(*gone.rbegin(), 6) << "drawn from the three front rows first";
        drawn.insert(gone);
    }
    EXPECT_GT(drawn.size(), 1u) << "the same run loses different people from one showing to the next";
}

// CountPlayers returns a tween only if the text holds a number other than the target. Otherwise it
// writes the target at once, so "no number" becomes "60/100" without an animation, and " 60 /100"
// still reads as 60.
TEST_F(SwampQuestMainScreenPresentationsTest, CountPlayersAnimatesOnlyAChange) {
    struct Case {
        const char* shown;
        int to;
        bool animates;
    } cases[] = {
        {"60/100", 60, false},
        {" 60 /100", 60, false},
        {"no number", 60, false},
        {"", 60, false},
        {"90/100", 60, true},
    };
    QuietScreen();
    Running(1);
    for (const Case& c : cases) {
        screen->txtPlayer->SetText(c.shown);
        const std::optional<platform::Tween> count = screen->CountPlayers(c.to);
        EXPECT_EQ(count.has_value(), c.animates) << '"' << c.shown << '"';
        if (count) {
            // With a tween the old text stays until the tween first runs; writing the target at
            // once would make the number jump.
            EXPECT_EQ(screen->PlayersText(), c.shown) << "written as the number runs";
            engine->RunSeconds(2.0);
            EXPECT_FALSE(count->IsActive());
        }
        EXPECT_EQ(screen->PlayersText(), "60/100") << '"' << c.shown << '"';
    }
    // A screen without the text must take the call quietly and give no tween.
    screen->txtPlayer = nullptr;
    EXPECT_FALSE(screen->CountPlayers(60).has_value()) << "no players text";
}

// A refused preview must warn and leave the screen as it was. The release case comes first, since
// it needs the game still running.
TEST_F(SwampQuestMainScreenPresentationsTest, PreviewsRunOnlyInARunningDevelopmentGame) {
    struct Case {
        const char* name;
        bool lose, quit;
        const char* warning;
    } cases[] = {
        {"jump, release build", false, false,
         "[SwampQuest] Preview Jump is a developer tool: not in a release build"},
        // Once stopped, the game stays stopped.
        {"jump, game stopped", false, true,
         "[SwampQuest] Preview Jump chỉ chạy trong Play mode"},
        {"lose, game stopped", true, true,
         "[SwampQuest] Preview Lose chỉ chạy trong Play mode"},
    };
    Running(2);
    for (const Case& c : cases) {
        if (c.quit) {
            // The development flag is turned on here so that the stopped game is the one reason
            // left for refusing.
            engine->Quit();
            platform::Application::SetDevelopmentBuild(true);
        } else {
            platform::Application::SetDevelopmentBuild(false);
        }
        // Opened before the call, so that it catches the warning.
        platform::ScopedLogCapture log;
        if (c.lose)
            screen->PreviewLose();
        else
            screen->PreviewJump();
        EXPECT_TRUE(log->Contains(platform::LogType::Warning, c.warning)) << c.name;
        EXPECT_FALSE(screen->Previewing()) << c.name;
        EXPECT_FALSE(screen->IsAnimating()) << c.name;
        // Nothing has shown the screen in this test, so any bot found here would have been laid
        // out by the refused preview.
        EXPECT_TRUE(Bots().empty()) << c.name << ": the board is left alone";
    }
}

// A preview plays on the real board with the run's seed, but from a chosen step. Step 12 lies past
// the last possible start and is brought down to 7, so it ends as 7 does: the player on leaf 8
// with two survivors.
TEST_F(SwampQuestMainScreenPresentationsTest, APreviewJumpReplaysAJumpFromItsStepWithoutTouchingTheRun) {
    struct Case {
        int from;
        int userAt, survivors;
    } cases[] = {
        // Eleven bots in the start area, three sink.
        {0, 1, 8},
        // Four bots on leaf 7 and three shown on the last leaf: two jump on.
        {7, 8, 2},
        {12, 8, 2},
    };
    for (const Case& c : cases) {
        // A copy, not a reference, so that the comparisons below see any change made to the live
        // record.
        const SwampQuestState before = Running(2);
        screen->previewFromStep = c.from;
        screen->PreviewJump();
        // The sequence is under way as soon as the call returns, so the wait below cannot end
        // before it has begun.
        EXPECT_TRUE(screen->IsAnimating()) << c.from;
        ASSERT_TRUE(engine->RunUntil([&] { return !screen->IsAnimating(); }, 60 * 10)) << c.from;
        EXPECT_TRUE(screen->Previewing()) << "stays set until the next show";
        EXPECT_EQ(screen->UserStep(), c.userAt) << c.from;
        EXPECT_EQ(Alive(BotRefs()), c.survivors) << c.from;
        EXPECT_EQ(path->Roster()->Seed(), 77) << "the run's own seed";
        EXPECT_EQ(State().milestoneIndex, before.milestoneIndex);
        EXPECT_EQ(State().subProgress, before.subProgress);
        EXPECT_EQ(State().result, SwampQuestResult::None);
        EXPECT_EQ(screen->LevelText(), "2/8") << "the texts show the run again";
    }
}

// The preview borrows the loss's header and timer colour and must give both back at its end,
// though the player's avatar stays sunk.
TEST_F(SwampQuestMainScreenPresentationsTest, APreviewLoseShowsTheLossThenRestoresTheCountdownAndHeader) {
    Running(2);
    screen->RefreshHeader(State());
    // Read after the header is refreshed and before the preview recolours the text.
    const platform::Color normal = screen->txtTimer->color();
    screen->PreviewLose();
    // Both changes are expected on return from the call, before any frame has run.
    EXPECT_EQ(screen->ActiveHeader(), "failed");
    EXPECT_EQ(screen->txtTimer->color(), screen->timerLoseColor);
    ASSERT_TRUE(engine->RunUntil([&] { return !screen->IsAnimating(); }, 60 * 10));
    EXPECT_FALSE(user->activeSelf()) << "the player sank";
    EXPECT_EQ(screen->txtTimer->color(), normal);
    EXPECT_EQ(screen->ActiveHeader(), "subtitle");
    EXPECT_EQ(State().result, SwampQuestResult::None) << "the run goes on";
}

// The run's own seed and counts are used while it has them; zero stands for having none, and then
// both are made up.
TEST_F(SwampQuestMainScreenPresentationsTest, PreviewSeedAndCountsComeFromTheRunWhenItHasThem) {
    Running(1);
    EXPECT_EQ(screen->PreviewSeed(), 77);
    EXPECT_EQ(screen->PreviewPlayerCounts(), swampEvent->PlayerCounts());

    State().seed = 0;
    State().n1 = 0;
    // The made-up values are random, so twenty rounds check their ranges rather than exact
    // numbers.
    for (int i = 0; i < 20; ++i) {
        const int32_t seed = screen->PreviewSeed();
        EXPECT_TRUE(seed >= 1 && seed < INT32_MAX) << seed;
        const std::vector<int32_t> counts = screen->PreviewPlayerCounts();
        // One count for the start and one for each of the eight leaves, so the index is the step.
        ASSERT_EQ(counts.size(), 9u);
        EXPECT_TRUE(counts[1] >= 62 && counts[1] <= 95) << counts[1];
        EXPECT_EQ(counts[8], 5) << "the first of the A winners";
    }
}

// Repeats three sequences on the real template with its own masks, layers and avatars, expecting
// the same counts as on the fixture's screen.
TEST_F(SwampQuestMainScreenPresentationsTest, OnTheShippedTemplateTheSequencesPlayToTheirEndAndLeaveNoSinkingBehind) {
    const char* const parts[] = {"SwampQuest/MainBotAvatar", "SwampQuest/MainSinkMask", "SwampQuest/MainSplash",
                                 SwampQuestMainScreen::UserDefaultFrameTemplate, SwampQuestMainScreen::TemplateName};
    // Gone again however the case ends.
    struct Registered {
        // The destructor also runs when a failed assertion returns early, so later tests do not
        // find templates left behind by this one.
        std::vector<const char*> added;
        ~Registered() {
            for (const char* key : added) platform::Templates::Unregister(key);
        }
    } registered;
    // Must come before RegisterTemplates: afterwards all the keys would exist, and those added
    // here could not be told from those registered earlier.
    for (const char* key : parts)
        if (!platform::Templates::Has(key)) registered.added.push_back(key);
    SwampQuestMainScreen::RegisterTemplates();
    // Only the shipped screen watches the run here.
    screenObject->SetActive(false);
    GameObject* shipped = platform::Templates::Build(SwampQuestMainScreen::TemplateName);
    ASSERT_NE(shipped, nullptr);
    auto* main = shipped->GetComponent<SwampQuestMainScreen>();
    // The built screen gets the fixture's event, so it reads the same record that Running, Lost
    // and Won prepare.
    main->Bind(swampEvent);

    struct Case {
        const char* name;
        Mode mode;
        int jumped, sunk;
    } cases[] = {
        {"jump", Mode::Jump, 7, 3},
        {"loss", Mode::LoseAnim, 7, 2},
        {"the others' final jump", Mode::OthersFinalJump, 0, 4},
    };
    for (const Case& c : cases) {
        if (c.mode == Mode::Jump) Running(3);
        if (c.mode == Mode::LoseAnim) Lost(3);
        if (c.mode == Mode::OthersFinalJump) Won(1);
        reports.clear();
        main->Setup(c.mode, nullptr, false);
        main->OnShow(nullptr, /*instant=*/true);
        ASSERT_TRUE(engine->RunUntil([&] { return !main->IsAnimating(); }, 60 * 20)) << c.name;
        ASSERT_EQ(reports.size(), 1u) << c.name;
        EXPECT_EQ(reports.front().jumped, c.jumped) << c.name;
        EXPECT_EQ(reports.front().sunk, c.sunk) << c.name;
        EXPECT_EQ(Alive(main->path->Bots()), c.jumped) << c.name;
        // A mask goes with its sinker.
        engine->RunSeconds(1.0);
        // Checked after a further second, as a mask may outlast the sequence a little.
        EXPECT_EQ(main->tweens->sinkLayer->childCount(), 0) << c.name << ": nothing left in the water";
    }
    // Taken down while its templates are still registered, since the guard above removes them only
    // as the test's scope ends.
    platform::Object::Destroy(shipped);
    engine->RunFrames(1);
}

}  // namespace
