/*
 * Builds each clock reading in layers from one shared state: a base (system or simulated), then an
 * override that either replaces it with a frozen value or shifts it. A single mutex guards that
 * state. The public functions take the lock themselves, while the helpers ending in Locked expect
 * the caller to hold it already. The mutex is not recursive, so a public function must not be
 * called while it is held. The overrides and the choice of base are independent, and changing one
 * leaves the other in force.
 */
#include "platform/time/DeviceClock.h"

#include <time.h>

#include <chrono>
#include <mutex>

namespace platform {

namespace {

// Wall values are 100 ns ticks and tick-clock values are milliseconds. While a clock is frozen its
// offset is not read.
struct ClockState {
    std::mutex mutex;
    bool wallFrozen = false;
    int64_t wallFrozenTicks = 0;
    int64_t wallOffsetTicks = 0;
    bool tickFrozen = false;
    int64_t tickFrozenMs = 0;
    int64_t tickOffsetMs = 0;
    // The simulated base (FollowSimulatedTime).
    bool simulated = false;
    int64_t simStartUtcTicks = 0;
    int64_t simStartTickMs = 0;
    // One elapsed count drives both clocks, so in simulation they advance together.
    int64_t simElapsedTicks = 0;
};

ClockState& State() {
    // Constructed on first use, so a static initializer elsewhere can already read the clock.
    static ClockState state;
    return state;
}

int64_t SystemUtcTicks() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::UnixEpochTicks +
           std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

// Boot time counts the time the device slept, like the phone's uptime counter.
int64_t SystemBootMilliseconds() {
    timespec now{};
    // The fallback clock keeps the count running where the boot clock is refused, though on Linux
    // it leaves out time spent suspended.
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// Takes 128 bits so that the sum of two 64-bit counts cannot wrap before it is compared with the
// limits.
int64_t Clamp(__int128 ticks) {
    if (ticks < DateTime::MinTicks) return DateTime::MinTicks;
    if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
    return static_cast<int64_t>(ticks);
}

int64_t BaseUtcTicksLocked(const ClockState& state) {
    if (!state.simulated) return SystemUtcTicks();
    return Clamp(static_cast<__int128>(state.simStartUtcTicks) + state.simElapsedTicks);
}

int64_t BaseTickMsLocked(const ClockState& state) {
    if (!state.simulated) return SystemBootMilliseconds();
    // Whole milliseconds only: 25,000 elapsed ticks add 2 ms.
    return state.simStartTickMs + state.simElapsedTicks / TimeSpan::TicksPerMillisecond;
}

int64_t WallTicksLocked(const ClockState& state) {
    if (state.wallFrozen) return state.wallFrozenTicks;
    // Clamped again because the offset can push a base that is in range past either end.
    return Clamp(static_cast<__int128>(BaseUtcTicksLocked(state)) + state.wallOffsetTicks);
}

int64_t TickMsLocked(const ClockState& state) {
    if (state.tickFrozen) return state.tickFrozenMs;
    return BaseTickMsLocked(state) + state.tickOffsetMs;
}

}  // namespace

DateTime DeviceClock::UtcNow() {
    return DateTime(UtcNowTicks(), DateTimeKind::Utc);
}

int64_t DeviceClock::UtcNowTicks() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    return WallTicksLocked(state);
}

void DeviceClock::SetUtcNow(DateTime value) {
    int64_t ticks = value.ToUniversalTime().Ticks();
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.wallFrozen = true;
    state.wallFrozenTicks = ticks;
    state.wallOffsetTicks = 0;
}

void DeviceClock::SetOffset(TimeSpan offset) {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    // Also ends a freeze. The offset replaces an earlier one; Advance is the call that
    // accumulates.
    state.wallFrozen = false;
    state.wallOffsetTicks = offset.Ticks();
}

void DeviceClock::Advance(TimeSpan amount) {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.wallFrozen) {
        // A frozen value is clamped when stored, while a running clock keeps its full offset and
        // is clamped at each reading.
        state.wallFrozenTicks = Clamp(static_cast<__int128>(state.wallFrozenTicks) + amount.Ticks());
    } else {
        state.wallOffsetTicks += amount.Ticks();
    }
}

void DeviceClock::ResetWallClock() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.wallFrozen = false;
    state.wallOffsetTicks = 0;
}

bool DeviceClock::IsWallClockOverridden() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    // A zero shift does not count as an override, and neither does a simulated base.
    return state.wallFrozen || state.wallOffsetTicks != 0;
}

int32_t DeviceClock::TickCount() {
    // Going through uint32_t keeps the low 32 bits: 2,147,483,648 ms reads as -2,147,483,648.
    return static_cast<int32_t>(static_cast<uint32_t>(TickCount64()));
}

uint32_t DeviceClock::TickCountUnsigned() {
    return static_cast<uint32_t>(TickCount64());
}

int64_t DeviceClock::TickCount64() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    return TickMsLocked(state);
}

void DeviceClock::SetTickCount64(int64_t milliseconds) {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.tickFrozen = true;
    state.tickFrozenMs = milliseconds;
    state.tickOffsetMs = 0;
}

void DeviceClock::AdvanceTickCount(int64_t milliseconds) {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.tickFrozen) {
        state.tickFrozenMs += milliseconds;
    } else {
        state.tickOffsetMs += milliseconds;
    }
}

void DeviceClock::ResetTickCount() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.tickFrozen = false;
    state.tickOffsetMs = 0;
}

void DeviceClock::Reset() {
    // Each call locks for itself, so no lock may be held here.
    ResetWallClock();
    ResetTickCount();
}

void DeviceClock::FollowSimulatedTime(DateTime startUtc, int64_t startTickCount) {
    int64_t ticks = startUtc.ToUniversalTime().Ticks();
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.simulated = true;
    state.simStartUtcTicks = ticks;
    state.simStartTickMs = startTickCount;
    // Cleared so that a second start does not begin ahead by the previous run's elapsed time.
    state.simElapsedTicks = 0;
}

void DeviceClock::SetSimulatedElapsed(int64_t elapsedTicks) {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.simElapsedTicks = elapsedTicks < 0 ? 0 : elapsedTicks;
}

void DeviceClock::FollowSystemTime() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.simulated = false;
    state.simElapsedTicks = 0;
}

bool DeviceClock::IsFollowingSimulatedTime() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    return state.simulated;
}

}  // namespace platform
