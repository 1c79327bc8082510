// The host's `events` command ends with the Nightmare event's line: its phase on the event clock,
// the window, the source of that clock and the time left, or "disabled" with the switch off. Each
// run passes the remote switch itself rather than relying on the shipped default.
#include <gtest/gtest.h>

#include <string>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunCommand;
using host_test::RunResult;

TEST(HostNightmareEvent, TheLineFollowsThePhaseOnTheDeviceClockAndTheRemoteSwitch) {
    const struct {
        const char* startTime;
        const char* config;
        const char* line;
    } cases[] = {
        {"2026-11-07T10:00:00Z", R"({"enable":true})",
         "event diziv_udedaruve: phase Active, window 2026-11-06T00:00:00Z..2026-11-13T00:00:00Z, clock device, "
         "remaining 5d 14h"},
        {"2026-11-05T10:00:00Z", R"({"enable":true})",
         "event diziv_udedaruve: phase NotStarted, window 2026-11-06T00:00:00Z..2026-11-13T00:00:00Z, clock device, "
         "remaining 7d 14h"},
        {"2026-11-20T10:00:00Z", R"({"enable":true})",
         "event diziv_udedaruve: phase Ended, window 2026-11-06T00:00:00Z..2026-11-13T00:00:00Z, clock device, "
         "remaining 0d 0h"},
        {"2026-11-07T10:00:00Z", "{}", "event diziv_udedaruve: disabled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.startTime) + " " + c.config);
        test::TempDir data;
        const RunResult run = RunCommand(host_test::Host() + " events --log-level error --start-time " + c.startTime +
                                             " --remote 'diziv_udedaruve_config=" + c.config + "' --data-dir " +
                                             (data.path() / "save").string(),
                                         300);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        EXPECT_NE(run.out.find("\n" + std::string(c.line) + "\n"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("[error]"), std::string::npos) << run.out;
    }
}

}  // namespace
