// The anniversary session's start step end to end: with the event's switch on, the first home
// entry inside its November window starts a session, and the home flow runs the start step at
// that visit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

RunResult Tanglory(const std::string& args, int timeoutSeconds = 300) {
    return host_test::RunCommand(host_test::Host() + " " + args, timeoutSeconds);
}

}  // namespace

TEST(HostAnniversarySession, TheFirstHomeVisitOfANewSessionRunsTheStartStep) {
    test::TempDir dir;
    const RunResult run = Tanglory(
        "play --levels 1 --level 20 --seed 5 --log-level off --tz +07:00 --remote birthday_box=true "
        "--start-time 2026-11-16T10:00:00+07:00 --data-dir " +
        (dir.path() / "save").string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The flow's lines of the first visit, up to its Play tap (the level's line).
    const std::vector<std::string> lines = host_test::LinesStarting(run.out, {"home flow: ", "level 20 ("});
    const auto step = std::find(lines.begin(), lines.end(), "home flow: AnniversaryStartStepSO");
    ASSERT_NE(step, lines.end()) << run.out;
    const auto level = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& l) { return l.rfind("level 20 (", 0) == 0; });
    EXPECT_LT(step, level) << "at the visit before the level\n" << run.out;
}
