// The pumpkin screen in the play session: the Halloween step opens it at the first home entry of
// the event's window (nothing reached yet: the host closes it), and once won levels reach the
// first pumpkin the host opens it from the home button and smashes the pumpkin.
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

TEST(HostHalloweenPopup, TheStepOpensTheScreenAndAReachedPumpkinIsSmashedFromTheHomeButton) {
    test::TempDir dir;
    const RunResult run = Tanglory(
        "play --level 24 --levels 3 --seed 5 --log-level off --remote halloween_event=true "
        "--start-time 2026-10-16T10:00:00+07:00 --trusted-now 2026-10-16T03:00:00Z --data-dir " +
        (dir.path() / "save").string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<std::string> lines =
        host_test::LinesStarting(run.out, {"home flow: Halloween", "pumpkin: "});
    // The first entry: the step's screen, nothing reached, closed. Levels 24 and 25 then earn the
    // three candies of the first pumpkin, which the next visit smashes.
    ASSERT_GE(lines.size(), 6u) << run.out;
    EXPECT_EQ(lines[0], "home flow: HalloweenFeatureStepSO") << run.out;
    EXPECT_EQ(lines[1], "pumpkin: popup open, 0 candies, stage 0 of 10") << run.out;
    EXPECT_EQ(lines[2], "pumpkin: closed") << run.out;
    EXPECT_EQ(lines[3], "pumpkin: popup open, 3 candies, stage 1 of 10") << run.out;
    EXPECT_EQ(lines[4], "pumpkin: stage 1 claimed +100 coins") << run.out;
    EXPECT_EQ(lines[5], "pumpkin: closed") << run.out;
}

}  // namespace
