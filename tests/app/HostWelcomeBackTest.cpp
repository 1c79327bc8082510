// The welcome-back gift in the host's runs, all on one save: a first play, then a return 15 days
// later opens the long cycle, whose first gift the home flow's step offers and the host claims; the
// next UTC day's run claims the second gift, and a second run that day is offered nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

RunResult Play(const test::TempDir& dir, const std::string& args) {
    return host_test::RunCommand(host_test::Host() + " --seed 3 --log-level off --data-dir " +
                                     (dir.path() / "save").string() + " " + args,
                                 600);
}

std::vector<std::string> WelcomeBackLines(const RunResult& run) {
    return host_test::LinesStarting(run.out, {"home flow: WelcomeBackStepSO", "welcome back: "});
}

TEST(HostWelcomeBack, AReturnAfterFifteenDaysClaimsOneLongGiftAUtcDay) {
    test::TempDir dir;
    const RunResult first = Play(dir, "--level 24 --start-time 2026-06-01T10:00:00+00:00 play --levels 1");
    ASSERT_EQ(first.exitCode, 0) << first.out;
    EXPECT_TRUE(host_test::LinesStarting(first.out, {"welcome back: "}).empty()) << first.out;

    const RunResult back = Play(dir, "--start-time 2026-06-16T10:00:00+00:00 play --levels 1");
    ASSERT_EQ(back.exitCode, 0) << back.out;
    EXPECT_EQ(WelcomeBackLines(back), (std::vector<std::string>{
                                          "home flow: WelcomeBackStepSO",
                                          "welcome back: long day 1 +150 coins, MagicBox 1, 30 min ×3",
                                      }))
        << back.out;

    const RunResult nextDay = Play(dir, "--start-time 2026-06-17T09:00:00+00:00 play --levels 1");
    ASSERT_EQ(nextDay.exitCode, 0) << nextDay.out;
    EXPECT_EQ(WelcomeBackLines(nextDay), (std::vector<std::string>{
                                             "home flow: WelcomeBackStepSO",
                                             "welcome back: long day 2 +200 coins, Clean 1, 45 min ×3",
                                         }))
        << nextDay.out;

    const RunResult again = Play(dir, "--start-time 2026-06-17T12:00:00+00:00 play --levels 1");
    ASSERT_EQ(again.exitCode, 0) << again.out;
    EXPECT_TRUE(WelcomeBackLines(again).empty()) << again.out;
}

}  // namespace
