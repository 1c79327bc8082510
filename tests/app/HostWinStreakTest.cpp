// The win streak in `play`: each level the streak counts prints its move, and a level the player
// gives up (--lose-levels) drops it to the last checkpoint reached, none yet here.
#include <gtest/gtest.h>

#include <string>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

RunResult Tanglory(const std::string& args) {
    return host_test::RunCommand(host_test::Host() + " " + args, 600);
}

TEST(HostWinStreak, TwoWinsThenAGivenUpLevel) {
    test::TempDir dir;
    const RunResult run = Tanglory("play --level 25 --levels 3 --lose-levels 3 --seed 3 --log-level off --data-dir " +
                                   (dir.path() / "save").string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const size_t first = run.out.find("win streak: 0 → 1\n");
    const size_t second = run.out.find("win streak: 1 → 2\n");
    const size_t lost = run.out.find("win streak: 2 → 0 (lost)\n");
    ASSERT_NE(first, std::string::npos) << run.out;
    ASSERT_NE(second, std::string::npos) << run.out;
    ASSERT_NE(lost, std::string::npos) << run.out;
    EXPECT_LT(first, second);
    EXPECT_LT(second, lost);
    EXPECT_NE(run.out.find("play summary: 2 wins, 1 losses;"), std::string::npos) << run.out;
}

TEST(HostWinStreak, BadLoseLevelsAreRefused) {
    test::TempDir dir;
    for (const char* bad : {"0", "-1", "2,", "a", "1,,2", "3.5", "99999999999"}) {
        const RunResult run = Tanglory(std::string("play --levels 3 --lose-levels ") + bad + " --data-dir " +
                                       (dir.path() / "save").string());
        EXPECT_EQ(run.exitCode, 2) << bad << ": " << run.out;
        EXPECT_NE(run.out.find("--lose-levels"), std::string::npos) << bad << ": " << run.out;
    }
    const RunResult past = Tanglory("play --levels 2 --lose-levels 3 --data-dir " + (dir.path() / "save").string());
    EXPECT_EQ(past.exitCode, 2) << past.out;
    EXPECT_NE(past.out.find("past the 2 level(s)"), std::string::npos) << past.out;
}

}  // namespace
