// The win streak across a clock rollback in `play`: a run builds a streak to the first milestone
// (2 wins: 50 coins, left unclaimed as the run ends on the second win) in the week from Friday
// 2026-02-27; the next run's device clock is still in
// that week while the time server says the next week has begun. The rollback moves the window to
// the trusted week and resets the payload, the finished week's payload survives as the pending-end
// copy, and the end step pays it once: a third run in the same trusted week pays nothing again.
#include <gtest/gtest.h>

#include <string>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

RunResult Tanglory(const std::string& args) {
    return host_test::RunCommand(host_test::Host() + " " + args, 600);
}

// Each line in order, from `at` on; `at` moves past the last one found.
::testing::AssertionResult InOrder(const std::string& out, std::initializer_list<const char*> lines) {
    size_t at = 0;
    for (const char* line : lines) {
        const size_t found = out.find(line, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "missing (in order): " << line << "\n" << out;
        at = found + 1;
    }
    return ::testing::AssertionSuccess();
}

TEST(HostWinStreakRollback, TheFinishedWeekIsPaidOnceAfterTheRollback) {
    test::TempDir dir;
    const std::string save = " --seed 3 --data-dir " + (dir.path() / "save").string();
    const std::string quiet = save + " --log-level off";
    const RunResult built =
        Tanglory("play --level 25 --start-time 2026-03-02T09:00:00+07:00 --join win_streak --levels 2" + quiet);
    ASSERT_EQ(built.exitCode, 0) << built.out;
    ASSERT_TRUE(InOrder(built.out, {"win streak: 0 → 1 ", "win streak: 1 → 2 (milestone 1 of 9, 1.00)\n"}));
    ASSERT_EQ(built.out.find("win streak milestone"), std::string::npos) << built.out;

    // At warning level the win streak's own rollback handling shows: it kept the copy.
    const RunResult rolled = Tanglory(
        "play --level 25 --start-time 2026-03-02T12:00:00+07:00 --trusted-now 2026-03-10T09:00:00+07:00 --levels 1" +
        save + " --log-level warning");
    ASSERT_EQ(rolled.exitCode, 0) << rolled.out;
    EXPECT_TRUE(InOrder(rolled.out, {"rollback started: win_streak", "rollback completed: win_streak",
                                     "[warning] [WinStreakRollbackDiag][Service] Pending-end payload after rollback: "
                                     "preserve; hasCached=True; cached=2026-02-27T08:00:00.0000000Z.."
                                     "2026-03-06T08:00:00.0000000Z/v1"}));
    EXPECT_TRUE(InOrder(rolled.out,
                        {"rollback started: win_streak from 2026-02-27 08:00:00..2026-03-06 08:00:00 UTC to "
                         "2026-03-06 08:00:00..2026-03-13 08:00:00 UTC",
                         "rollback completed: win_streak from 2026-02-27 08:00:00..2026-03-06 08:00:00 UTC",
                         "home flow: WinStreakEndStepSO\n", "success popup: WINSTREAK\n",
                         "success popup items: Coins 50\n",
                         // The new week's streak starts from nothing.
                         "win streak: 0 → 1 (milestone 0 of 9, 0.50)\n"}));

    const RunResult again = Tanglory(
        "play --level 25 --start-time 2026-03-02T13:00:00+07:00 --trusted-now 2026-03-10T10:00:00+07:00 --levels 1" +
        quiet);
    ASSERT_EQ(again.exitCode, 0) << again.out;
    EXPECT_EQ(again.out.find("rollback started: win_streak"), std::string::npos) << again.out;
    EXPECT_EQ(again.out.find("home flow: WinStreakEndStepSO"), std::string::npos) << again.out;
    EXPECT_EQ(again.out.find("success popup: WINSTREAK"), std::string::npos) << again.out;
    EXPECT_TRUE(InOrder(again.out, {"win streak: 1 → 2"}));
}

}  // namespace
