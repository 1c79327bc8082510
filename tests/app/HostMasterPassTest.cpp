// The season pass in the play session: the start step's unlock popup is answered with Play, which
// starts the cycle and, in the skin's first cycle, opens the explanation the host closes once its
// close shows; each won level then prints the tokens it earned with the stages before and after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

TEST(HostMasterPass, PlayStartsTheCycleAndEachWonLevelPrintsItsTokens) {
    test::TempDir dir;
    const RunResult run = host_test::RunCommand(
        host_test::Host() +
            " play --level 20 --join master_pass --start-time 2026-03-05T10:00:00+07:00 --levels 2 --seed 3"
            " --log-level off --remote masterpass_event=true --data-dir " +
            (dir.path() / "save").string(),
        300);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<std::string> lines = host_test::LinesStarting(
        run.out, {"home flow: MasterPassStartStepSO", "master pass: ", "pass: ", "home flow: closed MasterPassTutorialPopup",
                  "level 2"});
    ASSERT_EQ(lines.size(), 8u) << run.out;
    EXPECT_EQ(lines[0], "home flow: MasterPassStartStepSO");
    EXPECT_EQ(lines[1], "master pass: play");
    EXPECT_EQ(lines[2], "pass: started Ruvi Pass");
    EXPECT_EQ(lines[3], "home flow: closed MasterPassTutorialPopup");
    EXPECT_EQ(lines[4].rfind("level 20 (id 20): won", 0), 0u) << run.out;
    EXPECT_EQ(lines[5], "pass: +1 tokens (1), stage 0 → 0");
    EXPECT_EQ(lines[6].rfind("level 21 (id 21): won", 0), 0u) << run.out;
    EXPECT_EQ(lines[7], "pass: +1 tokens (2), stage 0 → 1");
    EXPECT_EQ(run.out.find("pass: started", run.out.find("pass: started") + 1), std::string::npos)
        << "started once";
}

}  // namespace
