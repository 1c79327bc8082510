/*
 * Checks DeviceClock, a process-wide pair of clocks: a wall clock in UTC ticks and a millisecond
 * tick counter. Each reading is built from a base, either the system or a simulated one, with an
 * override laid over it that freezes or shifts the value. The tests set a base or override through
 * the static setters and then read back through the getters. Because that state outlives a test,
 * the fixture clears overrides and base after each one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>

#include "Printers.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"

using namespace platform;

namespace {

// A tick is 100 ns, so the nanoseconds since 1970 are divided by 100 and moved onto DateTime's own
// origin.
int64_t SystemUtcTicks() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::UnixEpochTicks +
           std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

// A running clock read a moment after the system one: within a generous minute of it.
void ExpectNear(int64_t actual, int64_t expected) {
    // The two readings are never taken at the same instant, so equality would fail at random. A
    // minute is still far smaller than the offsets of hours and days used below.
    EXPECT_LT(std::llabs(actual - expected), 60 * TimeSpan::TicksPerSecond);
}

class DeviceClockTest : public ::testing::Test {
  protected:
    // Both calls are needed: Reset drops the overrides but leaves a simulated base in place, which
    // would leak into the next test.
    void TearDown() override {
        DeviceClock::Reset();
        DeviceClock::FollowSystemTime();
    }
};

TEST_F(DeviceClockTest, WallClockDefaultsToTheSystemClock) {
    EXPECT_FALSE(DeviceClock::IsWallClockOverridden());
    EXPECT_EQ(DeviceClock::UtcNow().Kind(), DateTimeKind::Utc);
    ExpectNear(DeviceClock::UtcNowTicks(), SystemUtcTicks());
}

TEST_F(DeviceClockTest, FrozenWallClockMovesOnlyWhenTold) {
    // The +7 zone gives the local checks fixed answers on any machine: 12:10 UTC reads as 19:10,
    // and 07:00 local is stored as 00:00 UTC.
    ScopedLocalTimeZone zone(TimeSpan(7, 0, 0));
    DeviceClock::SetUtcNow(DateTime(2025, 3, 10, 12, 0, 0, DateTimeKind::Utc));
    EXPECT_TRUE(DeviceClock::IsWallClockOverridden());
    EXPECT_EQ(DeviceClock::UtcNow(), DateTime(2025, 3, 10, 12, 0, 0));
    // Two reads in a row must agree to the tick, which a running clock would not promise.
    EXPECT_EQ(DeviceClock::UtcNow(), DeviceClock::UtcNow());

    DeviceClock::Advance(TimeSpan(0, 10, 0));
    EXPECT_EQ(DeviceClock::UtcNow(), DateTime(2025, 3, 10, 12, 10, 0));
    DeviceClock::Advance(TimeSpan(-1, 0, 0, 0));  // the player sets the clock back a day
    EXPECT_EQ(DeviceClock::UtcNow(), DateTime(2025, 3, 9, 12, 10, 0));
    EXPECT_EQ(DateTime::Now(), DateTime(2025, 3, 9, 19, 10, 0));

    // A local value is taken as local time.
    DeviceClock::SetUtcNow(DateTime(2025, 3, 10, 7, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(DeviceClock::UtcNow(), DateTime(2025, 3, 10, 0, 0, 0));
    // Moving past the ends stops at them.
    const DateTime max = DateTime::SpecifyKind(DateTime::MaxValue(), DateTimeKind::Utc);
    DeviceClock::SetUtcNow(max);
    // One hour past the maximum does not fit in a DateTime, so the clock must hold at the maximum
    // instead of throwing or wrapping.
    DeviceClock::Advance(TimeSpan(1, 0, 0));
    EXPECT_EQ(DeviceClock::UtcNow(), max);
}

TEST_F(DeviceClockTest, OffsetWallClockKeepsRunning) {
    const TimeSpan back(-1, 0, 0, 0);
    DeviceClock::SetOffset(back);
    EXPECT_TRUE(DeviceClock::IsWallClockOverridden());
    ExpectNear(DeviceClock::UtcNowTicks(), SystemUtcTicks() + back.Ticks());
    // On a shifted clock Advance adds to the offset: -24 h plus 3 h leaves it 21 h behind the
    // system, still running.
    DeviceClock::Advance(TimeSpan(3, 0, 0));
    ExpectNear(DeviceClock::UtcNowTicks(), SystemUtcTicks() + back.Ticks() + TimeSpan(3, 0, 0).Ticks());

    DeviceClock::ResetWallClock();
    EXPECT_FALSE(DeviceClock::IsWallClockOverridden());
    ExpectNear(DeviceClock::UtcNowTicks(), SystemUtcTicks());
}

TEST_F(DeviceClockTest, TickCountViewsWrapLikeTheManagedCounter) {
    struct Case {
        int64_t milliseconds;
        int32_t signedView;
        uint32_t unsignedView;
    };
    // The 32-bit views are the low 32 bits of the 64-bit count, read as signed or unsigned. 2^32 -
    // 1 has every low bit set, so it reads as -1 and 4294967295; 2^32 + 5 leaves just 5.
    const Case cases[] = {
        {5000, 5000, 5000u},
        {(1LL << 31) - 1, std::numeric_limits<int32_t>::max(), 2147483647u},
        {1LL << 31, std::numeric_limits<int32_t>::min(), 2147483648u},  // about 24.9 days after boot
        {(1LL << 32) - 1, -1, 4294967295u},
        {(1LL << 32) + 5, 5, 5u},  // about 49.7 days after boot
    };
    for (const Case& c : cases) {
        DeviceClock::SetTickCount64(c.milliseconds);
        EXPECT_EQ(DeviceClock::TickCount64(), c.milliseconds);
        EXPECT_EQ(DeviceClock::TickCount(), c.signedView) << c.milliseconds;
        EXPECT_EQ(DeviceClock::TickCountUnsigned(), c.unsignedView) << c.milliseconds;
    }
}

TEST_F(DeviceClockTest, TickClockCanBeFrozenMovedAndRestarted) {
    DeviceClock::SetTickCount64(10'000);
    DeviceClock::AdvanceTickCount(2'500);
    EXPECT_EQ(DeviceClock::TickCount64(), 12'500);
    DeviceClock::SetTickCount64(300);  // a device restart: the counter starts low again
    EXPECT_EQ(DeviceClock::TickCountUnsigned(), 300u);
    DeviceClock::AdvanceTickCount(-100);
    EXPECT_EQ(DeviceClock::TickCount64(), 200);

    DeviceClock::ResetTickCount();
    const int64_t first = DeviceClock::TickCount64();
    EXPECT_GT(first, 0);
    EXPECT_GE(DeviceClock::TickCount64(), first);
    // Without a frozen value the step shifts the running counter, so the result may exceed the sum
    // but not fall below it.
    DeviceClock::AdvanceTickCount(3'600'000);
    EXPECT_GE(DeviceClock::TickCount64(), first + 3'600'000);
    DeviceClock::Reset();
    // Dropping the one-hour shift takes the counter backwards.
    EXPECT_LT(DeviceClock::TickCount64(), first + 3'600'000);
}

// A simulated base moves only when told; what tests set applies on top of it as on the system.
TEST_F(DeviceClockTest, SimulatedBaseMovesOnlyWhenToldAndKeepsTheOverridesOnTop) {
    const DateTime start(2026, 3, 1, 16, 59, 30, DateTimeKind::Utc);
    // The second argument is the tick count at the start of the simulation, here one hour, so both
    // clocks advance from one elapsed time.
    DeviceClock::FollowSimulatedTime(start, 3'600'000);
    EXPECT_TRUE(DeviceClock::IsFollowingSimulatedTime());
    EXPECT_FALSE(DeviceClock::IsWallClockOverridden());
    EXPECT_EQ(DeviceClock::UtcNow(), start);
    EXPECT_EQ(DeviceClock::UtcNow(), DeviceClock::UtcNow());
    EXPECT_EQ(DeviceClock::TickCount64(), 3'600'000);

    // The wall clock keeps the extra 5,000 ticks, while the counter drops the part millisecond:
    // 3,600,000 + 90,000.
    DeviceClock::SetSimulatedElapsed(TimeSpan(0, 0, 90).Ticks() + 5'000);  // 90 s and half a millisecond
    EXPECT_EQ(DeviceClock::UtcNowTicks(), start.Ticks() + TimeSpan(0, 0, 90).Ticks() + 5'000);
    EXPECT_EQ(DeviceClock::TickCount64(), 3'690'000);

    // An offset runs with the simulated base; a frozen value does not.
    DeviceClock::SetOffset(TimeSpan(-1, 0, 0, 0));
    // Elapsed time is a total since the start, not a step: 100 s replaces the earlier 90 s, giving
    // 3,600,000 + 100,000 and then 1,000 from the advance.
    DeviceClock::SetSimulatedElapsed(TimeSpan(0, 0, 100).Ticks());
    EXPECT_EQ(DeviceClock::UtcNow(), start.AddDays(-1).AddSeconds(100));
    DeviceClock::AdvanceTickCount(1'000);
    EXPECT_EQ(DeviceClock::TickCount64(), 3'701'000);
    DeviceClock::SetUtcNow(start);
    DeviceClock::SetTickCount64(42);
    // The base moves on beneath the frozen values, which is why 200 s show up once Reset uncovers
    // it.
    DeviceClock::SetSimulatedElapsed(TimeSpan(0, 0, 200).Ticks());
    EXPECT_EQ(DeviceClock::UtcNow(), start);
    EXPECT_EQ(DeviceClock::TickCount64(), 42);

    // Reset drops the overrides, not the base; only FollowSystemTime leaves it.
    DeviceClock::Reset();
    EXPECT_EQ(DeviceClock::UtcNow(), start.AddSeconds(200));
    EXPECT_EQ(DeviceClock::TickCount64(), 3'800'000);
    DeviceClock::FollowSystemTime();
    EXPECT_FALSE(DeviceClock::IsFollowingSimulatedTime());
    ExpectNear(DeviceClock::UtcNowTicks(), SystemUtcTicks());
}

}  // namespace
