/*
 * Checks when LaborDayIapService reports its offer as on, by moving the device clock around a
 * one-day cycle window. It then takes away first the window and then the remote lifecycle, and
 * expects the offer to be off each time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shop/offers/recurring/LaborDayIapService.h"
#include "shop/offers/TimedOfferFixture.h"

namespace {

using namespace test;

TEST_F(TimedOfferTest, LaborDayHoldsFromTheLocalCycleStartToItsEndBothIncluded) {
    const DateTime start = DateTime::Now();
    const DateTime end = start.AddDays(1);
    EventCycleRemoteLifecycles::singleEventCycle["laborday_1plus1"].eventId = "laborday_1plus1";
    Window("laborday_1plus1", start, end);
    const struct {
        const char* name;
        TimeSpan offset;
        bool on;
    } rows[] = {
        {"one second before the start", TimeSpan::FromSeconds(-1), false},
        {"at the start", TimeSpan(), true},
        {"at the end itself", TimeSpan::FromDays(1), true},
        {"one second after the end", TimeSpan::FromDays(1) + TimeSpan::FromSeconds(1), false},
    };
    // The window is given in local time but the clock is driven in UTC. Rows add their offset to
    // this one base, not to the row before.
    const DateTime startUtc = DeviceClock::UtcNow();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DeviceClock::SetUtcNow(startUtc + row.offset);
        EXPECT_EQ(LaborDayIapService::IsTriggerLaborDay(), row.on);
    }

    DeviceClock::SetUtcNow(startUtc);
    cycles->snapshots.clear();
    EXPECT_FALSE(LaborDayIapService::IsTriggerLaborDay()) << "no window";
    // The window is put back first, so the last check can fail only for want of the lifecycle.
    Window("laborday_1plus1", start, end);
    EventCycleRemoteLifecycles::ResetRemoteLifecycles();
    EXPECT_FALSE(LaborDayIapService::IsTriggerLaborDay()) << "no remote lifecycle";
}


}  // namespace
