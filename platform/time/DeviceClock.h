#pragma once
// The device's two clocks, both injectable:
// - the wall clock (what the player can set): the system clock by default; tests freeze it
//   at a value or shift it by an offset, and may move it backwards;
// - the tick clock, milliseconds since boot (what the player cannot set): the system's
//   boot-time clock by default; tests freeze or shift it, e.g. to simulate a restart.
// Both run from a base: the system's clocks, or a simulated source that moves only when told.
// An engine in fixed-step mode with a start instant makes the simulated source follow its
// unscaled game time, so a run repeats exactly and an hour of play passes in seconds. What
// tests set (a frozen value, an offset) applies on top of either base, the same way.
// Thread-safe. DateTime::Now()/UtcNow() and DateTimeOffset::Now()/UtcNow() read it.
#include <cstdint>

#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

namespace platform {

class DeviceClock {
  public:
    // Wall clock, kind Utc, clamped to the DateTime range.
    static DateTime UtcNow();
    static int64_t UtcNowTicks();
    // Freezes the wall clock at a value (Local and Unspecified read as local time).
    static void SetUtcNow(DateTime value);
    // Lets the wall clock run from the system clock shifted by an offset (negative: behind).
    static void SetOffset(TimeSpan offset);
    // Moves the wall clock by a (possibly negative) amount, frozen or running.
    static void Advance(TimeSpan amount);
    // Back to the base (the system clock, or the simulated source while one is followed).
    static void ResetWallClock();
    static bool IsWallClockOverridden();

    // Milliseconds since boot as the managed Environment.TickCount: the low 32 bits of the
    // 64-bit count as a signed number, so it wraps to negative after about 24.9 days.
    static int32_t TickCount();
    // The same 32 bits read as unsigned (wraps to 0 after about 49.7 days).
    static uint32_t TickCountUnsigned();
    static int64_t TickCount64();
    // Freezes the tick clock at a value (it may be lower than before: a restart).
    static void SetTickCount64(int64_t milliseconds);
    // Moves the tick clock by a (possibly negative) amount, frozen or running.
    static void AdvanceTickCount(int64_t milliseconds);
    static void ResetTickCount();

    // Both clocks back to their base.
    static void Reset();

    // The simulated base: from now on the wall clock reads startUtc and the tick clock
    // startTickCount plus the elapsed time given by SetSimulatedElapsed (0 at first). Test
    // overrides already set stay in force on top of it.
    static void FollowSimulatedTime(DateTime startUtc, int64_t startTickCount);
    // The simulated time since the start, in 100 ns ticks (negative counts as 0).
    static void SetSimulatedElapsed(int64_t elapsedTicks);
    // Back to the system's clocks as the base.
    static void FollowSystemTime();
    static bool IsFollowingSimulatedTime();
};

}  // namespace platform
