// The season pass's end in the play session: the season of 16 February to 16 March, started and
// played into, is settled at the first home visit after its end, once, and the next season follows.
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

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

}  // namespace

TEST(HostMasterPassEnd, TheFirstVisitAfterTheEndSettlesTheCycleOnceAndTheNextCycleFollows) {
    test::TempDir dir;
    const std::string common = "play --tz +07:00 --level 20 --join master_pass --seed 5 --log-level off --remote masterpass_event=true --data-dir " +
                               Save(dir) + " ";
    const RunResult started = Tanglory(common + "--start-time 2026-03-05T10:00:00+07:00 --levels 4");
    ASSERT_EQ(started.exitCode, 0) << started.out;
    ASSERT_NE(started.out.find("master pass: play"), std::string::npos) << "the cycle starts" << started.out;
    EXPECT_EQ(started.out.find("pass end: "), std::string::npos) << started.out;

    const RunResult ended = Tanglory(common + "--start-time 2026-04-01T00:30:00+07:00 --levels 1");
    ASSERT_EQ(ended.exitCode, 0) << ended.out;
    const std::vector<std::string> lines =
        host_test::LinesStarting(ended.out, {"home flow: MasterPassEndStepSO", "pass end: ", "pass: "});
    ASSERT_GE(lines.size(), 3u) << ended.out;
    EXPECT_EQ(lines[0], "home flow: MasterPassEndStepSO") << ended.out;
    EXPECT_EQ(lines[1].rfind("pass end: settled Ruvi Pass, bank ", 0), 0u) << ended.out;
    EXPECT_EQ(lines[2], "pass: next cycle Ruvi Pass until 2026-04-13") << ended.out;
    EXPECT_EQ(Count(ended.out, "pass end: settled"), 1) << ended.out;
    // The unclaimed rewards are presented (the host may print the settlement's line once the
    // presentation shows, as the end popup hides at once without bank coins), and the flow goes on
    // to its later steps.
    const size_t step = ended.out.find("home flow: MasterPassEndStepSO");
    const size_t settled = ended.out.find("pass end: settled");
    EXPECT_NE(ended.out.find("success popup items: ", step), std::string::npos) << ended.out;
    EXPECT_NE(ended.out.find("home: Play", settled), std::string::npos) << ended.out;
}
