// The season pass board in `play`: the unlock popup's Play opens it in the home flow, the host
// answers it and the flow goes on; later visits open it from the home pass button while rewards
// wait. Every claim line names a stage and a track and reports what it paid.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

TEST(HostMasterPassBoard, ThePlayOfTheUnlockPopupOpensTheBoardAndTheFlowGoesOn) {
    test::TempDir dir;
    const RunResult run = host_test::RunCommand(
        host_test::Host() +
            " play --level 20 --join master_pass --remote masterpass_event=true"
            " --start-time 2026-03-05T10:00:00+07:00 --levels 3 --seed 3"
            " --log-level off --data-dir " + (dir.path() / "save").string(),
        600);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    size_t at = 0;
    for (const char* line : {"home flow: MasterPassStartStepSO\n", "master pass: play\n", "home flow: "}) {
        const size_t found = run.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << run.out;
        at = found + 1;
    }
    // The board closed by the host, not by the flow's bound.
    EXPECT_EQ(run.out.find("did not close"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("home flow: closed MasterPassPopup"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("still open after"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("play summary: 3 wins, 0 losses"), std::string::npos) << run.out;
    // Whatever the board offered was claimed: a stage, a track and the rewards.
    const std::regex claim(R"(^pass claim: (.*)$)", std::regex::multiline);
    const std::regex shape(R"(^stage \d+ (free|premium) \+\d+ .+$)");
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), claim); it != std::sregex_iterator(); ++it)
        EXPECT_TRUE(std::regex_match((*it)[1].str(), shape)) << (*it)[0];
}

}  // namespace
