// The Halloween candy event in the play session: with its switch on and inside its October window,
// the first home entry joins it and starts its session, and each won level then earns candies by
// its mode, printed after the level's line with the total and the stage reached.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

RunResult Tanglory(const std::string& args, int timeoutSeconds = 300) {
    return host_test::RunCommand(host_test::Host() + " " + args, timeoutSeconds);
}

std::string Save(const test::TempDir& dir) { return (dir.path() / "save").string(); }

}  // namespace

TEST(HostHalloween, WonLevelsEarnCandiesByTheirModeAndReachTheFirstPumpkin) {
    test::TempDir dir;
    const RunResult run = Tanglory(
        "play --level 24 --levels 2 --seed 5 --log-level off --remote halloween_event=true "
        "--start-time 2026-10-16T10:00:00+07:00 --trusted-now 2026-10-16T03:00:00Z --data-dir " +
        Save(dir));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("home flow: HalloweenFeatureStepSO"), std::string::npos) << run.out;
    // Level 24 is Normal (1 candy), level 25 Hard (2); the first pumpkin needs 3.
    const std::vector<std::string> lines =
        host_test::LinesStarting(run.out, {"level 24 (", "level 25 (", "halloween: "});
    ASSERT_EQ(lines.size(), 4u) << run.out;
    EXPECT_EQ(lines[0].rfind("level 24 (id 24): won", 0), 0u) << run.out;
    EXPECT_EQ(lines[1], "halloween: +1 candies (1), stage 0") << run.out;
    EXPECT_EQ(lines[2].rfind("level 25 (id 25): won", 0), 0u) << run.out;
    EXPECT_EQ(lines[3], "halloween: +2 candies (3), stage 1") << run.out;
}

TEST(HostHalloween, NoCandiesBeforeTheWindowOpens) {
    test::TempDir dir;
    const RunResult run = Tanglory(
        "play --level 24 --levels 1 --seed 5 --log-level off --remote halloween_event=true "
        "--start-time 2026-09-28T10:00:00+07:00 --data-dir " +
        Save(dir));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out.find("halloween: "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("home flow: HalloweenFeatureStepSO"), std::string::npos) << run.out;
}
