// The win-streak button's line at each home visit: the ring the button shows once its animation
// has played (milestones reached plus the share of the way to the next, of the shipped table's
// first milestones 2 and 5) and the rewards its badge counts; a visit whose button stays hidden
// (below the win streak's level) prints none.
#include <gtest/gtest.h>

#include <string>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

RunResult Tanglory(const std::string& args) {
    return host_test::RunCommand(host_test::Host() + " " + args, 600);
}

TEST(HostWinStreakRing, EachVisitPrintsTheRingAndTheRewardsWaiting) {
    test::TempDir dir;
    const RunResult run =
        Tanglory("play --level 25 --join win_streak --levels 4 --seed 3 --log-level off --data-dir " +
                 (dir.path() / "save").string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    size_t at = 0;
    // The milestone reached at the second win waits on the badge until the board claims it.
    for (const char* line : {"home: win streak ring 0.00, rewards 0\n", "win streak: 0 → 1 ",
                             "home: win streak ring 0.50, rewards 0\n", "win streak: 1 → 2 ",
                             "home: win streak ring 1.00, rewards 1\n", "win streak milestone 0: +50 coins\n",
                             "win streak: 2 → 3 ", "home: win streak ring 1.33, rewards 0\n"}) {
        const size_t found = run.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << run.out;
        at = found + 1;
    }
}

TEST(HostWinStreakRing, AHiddenButtonPrintsNothing) {
    test::TempDir dir;
    const RunResult run = Tanglory("play --level 20 --levels 1 --seed 3 --log-level off --data-dir " +
                                   (dir.path() / "save").string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("home path: "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("home: win streak ring"), std::string::npos) << run.out;
}

}  // namespace
