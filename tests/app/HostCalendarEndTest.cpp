// A device clock on the calendar's last evening: the event windows, the offers and the shop
// listings that would reach past the calendar's end stand at its last moment, each with an error
// line, and every command ends as it does on any other day.
#include <gtest/gtest.h>

#include <string>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunCommand;
using host_test::RunResult;

TEST(HostCalendarEnd, EventsOffersAndTheShopRunOnTheCalendarsLastEvening) {
    const struct {
        const char* command;
        const char* shows;
    } cases[] = {
        // The pass's four-week window would end past the calendar's end: it stands at its last moment.
        {"events",
         "event master_pass FixedPeriodSchedule: joined=false window=9999-12-27 00:00:00..9999-12-31 "
         "23:59:59 active=true remaining=00:59:"},
        {"offers", "offer secret_deal: "},
        {"shop", "shop group: Coins"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        test::TempDir data;
        const RunResult run =
            RunCommand(host_test::Host() + " " + c.command +
                           " --log-level error --start-time 9999-12-31T23:00:00+00:00 --data-dir " +
                           (data.path() / "save").string(),
                       300);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_NE(run.out.find(c.shows), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("[exception]"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("lies past the calendar's end"), std::string::npos) << run.out;
    }
}

}  // namespace
