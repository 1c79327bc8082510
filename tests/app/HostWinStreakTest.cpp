// The win streak in `play`: each level the streak counts prints its move with the milestone it
// now works towards (of the shipped table's nine: 2, 5, 8, ...) and the share of the way there,
// and a level the player gives up (--lose-levels) drops it to the last checkpoint reached (the
// first milestone, 2, is one). The home flow's win-streak steps: the unlock popup when the cycle
// is joined, the board after the first win, and, on a visit after the cycle's week, the end step
// paying what the finished cycle still owed.
#include <gtest/gtest.h>

#include <string>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

RunResult Tanglory(const std::string& args) {
    return host_test::RunCommand(host_test::Host() + " " + args, 600);
}

TEST(HostWinStreak, ThreeWinsAGivenUpLevelAndAWinAgain) {
    test::TempDir dir;
    const RunResult run = Tanglory(
        "play --level 25 --join win_streak --levels 5 --lose-levels 4 --seed 3 --log-level off --data-dir " +
        (dir.path() / "save").string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    size_t at = 0;
    for (const char* line :
         {"win streak: 0 → 1 (milestone 0 of 9, 0.50)\n", "win streak: 1 → 2 (milestone 1 of 9, 1.00)\n",
          "win streak: 2 → 3 (milestone 1 of 9, 0.33)\n",
          "win streak: 3 → 2 (milestone 1 of 9, 1.00) (lost)\n",
          "win streak: 2 → 3 (milestone 1 of 9, 0.33)\n"}) {
        const size_t found = run.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << run.out;
        at = found + 1;
    }
    EXPECT_NE(run.out.find("play summary: 4 wins, 1 losses;"), std::string::npos) << run.out;
}

// Two wins reach the first milestone (2); the run ends before a home visit shows it, so it is still
// owed when a run eight days later, in the next cycle, settles the finished one.
TEST(HostWinStreak, StartAndFollowingStepsThenTheEndStepPaysTheFinishedCycle) {
    test::TempDir dir;
    // Seeded: an unseeded player may lose one of the two levels.
    const std::string save = " --seed 3 --log-level off --data-dir " + (dir.path() / "save").string();
    const RunResult first =
        Tanglory("play --level 25 --start-time 2026-03-02T09:00:00+07:00 --join win_streak --levels 2" + save);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    size_t at = 0;
    for (const char* line : {"home flow: WinStreakStartStepSO\n", "win streak: 0 → 1 ",
                             "home flow: WinStreakFollowingStepSO\n", "win streak: 1 → 2 "}) {
        const size_t found = first.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << first.out;
        at = found + 1;
    }
    EXPECT_EQ(first.out.find("home flow: WinStreakEndStepSO"), std::string::npos) << first.out;

    const RunResult later = Tanglory("play --start-time 2026-03-10T09:00:00+07:00 --levels 1" + save);
    ASSERT_EQ(later.exitCode, 0) << later.out;
    const size_t end = later.out.find("home flow: WinStreakEndStepSO\n");
    ASSERT_NE(end, std::string::npos) << later.out;
    EXPECT_NE(later.out.find("success popup items: Coins 50\n", end), std::string::npos) << later.out;
    // The new cycle's unlock popup comes after the old cycle is paid.
    EXPECT_NE(later.out.find("home flow: WinStreakStartStepSO\n", end), std::string::npos) << later.out;
}

TEST(HostWinStreak, BadLoseLevelsAreRefused) {
    test::TempDir dir;
    for (const char* bad : {"0", "-1", "2,", "a", "1,,2", "3.5", "99999999999"}) {
        const RunResult run = Tanglory(std::string("play --levels 3 --lose-levels ") + bad + " --data-dir " +
                                       (dir.path() / "save").string());
        EXPECT_EQ(run.exitCode, 2) << bad << ": " << run.out;
        EXPECT_NE(run.out.find("--lose-levels"), std::string::npos) << bad << ": " << run.out;
    }
    const RunResult past =
        Tanglory("play --levels 2 --lose-levels 3 --data-dir " + (dir.path() / "save").string());
    EXPECT_EQ(past.exitCode, 2) << past.out;
    EXPECT_NE(past.out.find("past the 2 level(s)"), std::string::npos) << past.out;
}

}  // namespace
