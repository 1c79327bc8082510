// The win-streak board in `play`, answered as a player does: the unlock popup's Play opens the
// first board (its tutorial closed, nothing to animate), each later opening prints the streaks it
// animates between once, and a milestone reached turns claimable and is claimed for its coins.
#include <gtest/gtest.h>

#include <string>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

int Count(const std::string& text, const std::string& line) {
    int n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

TEST(HostWinStreakBoard, OpensAfterTheUnlockAndEachWinAndClaimsTheFirstMilestone) {
    test::TempDir dir;
    const RunResult run = host_test::RunCommand(
        host_test::Host() +
            " play --level 25 --start-time 2026-03-02T09:00:00+07:00 --join win_streak --levels 3 --seed 3"
            " --log-level off --data-dir " + (dir.path() / "save").string(),
        600);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    size_t at = 0;
    for (const char* line : {"home flow: WinStreakStartStepSO\n", "win streak unlock: play\n",
                             "win streak board: 0 → 0\n", "win streak: 0 → 1 (milestone 0 of 9, 0.50)\n",
                             "home flow: WinStreakFollowingStepSO\n", "win streak board: 0 → 1\n",
                             "win streak: 1 → 2 (milestone 1 of 9, 1.00)\n", "win streak board: 1 → 2\n",
                             "win streak board: milestone 0 claimable\n", "success popup items: Coins 50\n",
                             "win streak milestone 0: +50 coins\n"}) {
        const size_t found = run.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << run.out;
        at = found + 1;
    }
    EXPECT_EQ(Count(run.out, "win streak board: 1 → 2\n"), 1) << run.out;
    EXPECT_EQ(Count(run.out, "win streak board: milestone 0 claimable\n"), 1) << run.out;
    EXPECT_EQ(run.out.find("not claimed"), std::string::npos) << run.out;
}

}  // namespace
