// Swamp Quest on the road a player takes: coming home from a level inside a window, the home flow's
// start step opens the start popup and the host joins; each later win clears a milestone; a launch
// hours later on the same save finds the deadline missed, plays the result and starts a new run.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunCommand;
using host_test::RunResult;

TEST(HostSwampQuest, AWindowsRunStartsFromTheHomeFlowAndAMissedDeadlineEliminatesItLater) {
    test::TempDir data;
    const std::string save = (data.path() / "save").string();
    const RunResult first = RunCommand(host_test::Host() +
                                           " play --seed 7 --start-time 2026-10-26T09:00:00Z --level 20 --levels 4"
                                           " --data-dir " + save,
                                       600);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    const size_t step = first.out.find("\nhome flow: SwampQuestStartStepSO\n");
    const size_t started = first.out.find("\nswamp quest: run started, stage 1, 100 → ");
    ASSERT_NE(step, std::string::npos) << first.out;
    ASSERT_NE(started, std::string::npos) << first.out;
    EXPECT_LT(step, started);
    // The level before the run counts nothing; the three after it clear one milestone each.
    for (const char* milestone : {"1/8", "2/8", "3/8"})
        EXPECT_TRUE(std::regex_search(first.out, std::regex(std::string("\nswamp quest: milestone ") + milestone +
                                                            ", [0-9]+ players, [0-9]+ shown\n")))
            << milestone << "\n" << first.out;
    EXPECT_EQ(first.out.find("[error]"), std::string::npos) << first.out;

    // Three hours on, the fourth milestone's hour has passed.
    const RunResult second = RunCommand(host_test::Host() +
                                            " play --seed 7 --start-time 2026-10-26T12:00:00Z --level 20 --levels 1"
                                            " --data-dir " + save,
                                        600);
    ASSERT_EQ(second.exitCode, 0) << second.out;
    const size_t eliminated = second.out.find("\nswamp quest: eliminated at milestone 4\n");
    const size_t result = second.out.find("\nhome flow: SwampQuestResultStepSO\n");
    const size_t again = second.out.find("\nswamp quest: run started, stage 1, ");
    ASSERT_NE(eliminated, std::string::npos) << second.out;
    ASSERT_NE(result, std::string::npos) << second.out;
    // The lose animation counts as played, so the window's start popup follows the result.
    ASSERT_NE(again, std::string::npos) << second.out;
    EXPECT_LT(eliminated, result);
    EXPECT_LT(result, again);
    // The result step's main screen played the lose animation before the new run.
    const size_t lose = second.out.find("\nswamp main: LoseAnim\n");
    ASSERT_NE(lose, std::string::npos) << second.out;
    EXPECT_LT(result, lose);
    EXPECT_LT(lose, again);
    EXPECT_EQ(second.out.find("[error]"), std::string::npos) << second.out;
}

// A whole run played on the main screen: each won level's jump with three sinking, the player's
// final jump after the eighth; in the evening, after the run's end, the others' final jump with
// the run's winners and the player's share of the prize landing in the saved coins.
TEST(HostSwampQuest, TheMainScreenPlaysEveryJumpAndTheRunsEndPaysTheShareOnce) {
    test::TempDir data;
    const std::string save = (data.path() / "save").string();
    const RunResult first = RunCommand(host_test::Host() +
                                           " play --seed 7 --start-time 2026-10-26T09:00:00Z --level 20 --levels 9"
                                           " --data-dir " + save,
                                       900);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    size_t at = 0;
    for (int leaf = 1; leaf <= 7; ++leaf) {
        const std::string milestone = "\nswamp quest: milestone " + std::to_string(leaf) + "/8, ";
        const std::string jump = "\nswamp main: Jump to leaf " + std::to_string(leaf) + ", 3 sink\n";
        const size_t cleared = first.out.find(milestone, at);
        ASSERT_NE(cleared, std::string::npos) << milestone << "\n" << first.out;
        at = first.out.find(jump, cleared);
        ASSERT_NE(at, std::string::npos) << jump << "\n" << first.out;
    }
    const std::smatch won = [&] {
        std::smatch match;
        std::regex_search(first.out, match, std::regex("\nswamp quest: won stage 1, ([0-9]+) winners, ([0-9]+) coins each\n"));
        return match;
    }();
    ASSERT_FALSE(won.empty()) << first.out;
    const size_t finalJump = first.out.find("\nswamp main: UserFinalJump\n", at);
    ASSERT_NE(finalJump, std::string::npos) << first.out;
    EXPECT_LT(static_cast<size_t>(won.position(0)), finalJump);
    EXPECT_EQ(first.out.find("[error]"), std::string::npos) << first.out;
    const auto before = host_test::SavedRecord(save);
    ASSERT_TRUE(before);

    const RunResult second = RunCommand(host_test::Host() +
                                            " play --seed 7 --start-time 2026-10-26T19:30:00Z --level 20 --levels 1"
                                            " --data-dir " + save,
                                        900);
    ASSERT_EQ(second.exitCode, 0) << second.out;
    const size_t step = second.out.find("\nhome flow: SwampQuestResultStepSO\n");
    const size_t others = second.out.find("\nswamp main: OthersFinalJump, " + won[1].str() + " winners\n");
    const std::string share = "\nswamp reward: +" + won[2].str() + " coins\n";
    const size_t paid = second.out.find(share);
    ASSERT_NE(step, std::string::npos) << second.out;
    ASSERT_NE(others, std::string::npos) << second.out;
    ASSERT_NE(paid, std::string::npos) << share << second.out;
    EXPECT_LT(step, others);
    EXPECT_LT(others, paid);
    EXPECT_EQ(second.out.find(share, paid + 1), std::string::npos) << "paid once\n" << second.out;
    EXPECT_EQ(second.out.find("[error]"), std::string::npos) << second.out;
    // The balance grew by the share on top of the evening's level ("win popup: +C coins").
    std::smatch level;
    ASSERT_TRUE(std::regex_search(second.out, level, std::regex("\nwin popup: \\+([0-9]+) coins"))) << second.out;
    const auto after = host_test::SavedRecord(save);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->value("coin", 0) - before->value("coin", 0), std::stoi(won[2].str()) + std::stoi(level[1].str()))
        << second.out;
}

// Seed 7's first session looks at the main screen's bubbles the first time the home flow shows it:
// the leaf ahead tapped and read, a second leaf tapped through the open bubble re-targets it, then a
// tap on a bare spot puts it away, and the screen is answered as before: the flow goes on to its
// next step in the same visit.
TEST(HostSwampQuest, ThePlayerReadsTheMainScreensBubblesAndThenClosesTheScreen) {
    test::TempDir data;
    const RunResult run = RunCommand(host_test::Host() +
                                         " simulate --start-time 2026-11-04T08:00:00+07:00 --days 1 --sessions-per-day 2"
                                         " --level 45 --seed 7 --spend none --session-lines --log-level off --data-dir " +
                                         (data.path() / "a").string(),
                                     600);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string look =
        "  | swamp quest: tooltip leaf 2 \"Win 1 level to hop onto this leaf!\"\n"
        "  | swamp quest: tooltip leaf 1 \"Win 1 level to hop onto this leaf!\"\n"
        "  | home flow: WinStreakFollowingStepSO\n";
    const size_t started = run.out.find("  | swamp quest: run started, stage 1, ");
    const size_t at = run.out.find(look);
    ASSERT_NE(started, std::string::npos) << run.out;
    ASSERT_NE(at, std::string::npos) << run.out;
    EXPECT_LT(started, at);
    // Once a session: the second session's showings are only answered.
    EXPECT_EQ(run.out.find("swamp quest: tooltip", at + look.size()), std::string::npos) << run.out;
}

}  // namespace
