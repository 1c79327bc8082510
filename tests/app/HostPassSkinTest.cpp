// The host's `events` command names the season pass skin of the pass cycle's window: the month
// rule under the switches given on the command line.
#include <gtest/gtest.h>

#include <string>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunCommand;
using host_test::RunResult;

TEST(HostPassSkin, TheSeasonHoldingOctoberFirstWearsTheHalloweenPassOnlyWithItsSwitchOn) {
    const struct {
        const char* halloween;
        const char* line;
    } cases[] = {
        {"true", "\npass skin: 3 (Halloween Pass) window 2026-09-28 00:00:00..2026-10-26 00:00:00\n"},
        {"false", "\npass skin: 0 (Ruvi Pass) window 2026-09-28 00:00:00..2026-10-26 00:00:00\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.halloween);
        test::TempDir data;
        const RunResult run = RunCommand(host_test::Host() +
                                             " events --join master_pass --start-time 2026-10-05T10:00:00+07:00"
                                             " --remote masterpass_event=true --remote halloweenpass_event=" +
                                             c.halloween + " --data-dir " + (data.path() / "save").string(),
                                         300);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        const std::string event =
            "\nevent master_pass FixedPeriodSchedule: joined=true window=2026-09-28 00:00:00..2026-10-26 "
            "00:00:00 active=true";
        const size_t at = run.out.find(event);
        ASSERT_NE(at, std::string::npos) << run.out;
        // Right below the pass cycle's own line.
        const size_t lineEnd = run.out.find('\n', at + 1);
        EXPECT_EQ(run.out.find(c.line), lineEnd) << run.out;
        EXPECT_EQ(run.out.find("[error]"), std::string::npos) << run.out;
    }
}

}  // namespace
