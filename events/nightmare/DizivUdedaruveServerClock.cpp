#include "events/nightmare/DizivUdedaruveServerClock.h"

#include <algorithm>

#include "platform/time/DeviceClock.h"

namespace {

// The last good state of this run. The elapsed time is measured on the tick clock, which the
// player cannot set (and which follows game time in the host's fixed-step runs), so moving the
// device's calendar clock leaves the estimate where it is.
struct State {
    bool hasState = false;
    int64_t startAtMs = 0;
    int64_t endAtMs = 0;
    int64_t serverNowMs = 0;
    int64_t receivedAtTickMs = 0;
};

State& Current() {
    static State state;
    return state;
}

// Unix milliseconds a DateTime can hold (0001-01-01 .. 9999-12-31).
constexpr int64_t kMinMs = -62135596800000;
constexpr int64_t kMaxMs = 253402300799999;

}  // namespace

bool DizivUdedaruveServerClock::Apply(const DizivUdedaruveLbState* state) {
    if (!state || state->ServerNowMs < 1 || state->StartAtMs >= state->EndAtMs) return false;
    State& current = Current();
    current.startAtMs = state->StartAtMs;
    current.endAtMs = state->EndAtMs;
    current.serverNowMs = state->ServerNowMs;
    current.receivedAtTickMs = platform::DeviceClock::TickCount64();
    current.hasState = true;
    return true;
}

bool DizivUdedaruveServerClock::HasState() { return Current().hasState; }

void DizivUdedaruveServerClock::Clear() { Current() = State{}; }

bool DizivUdedaruveServerClock::TryGetNowUtc(platform::DateTime& utc) {
    const State& current = Current();
    if (!current.hasState) {
        utc = platform::DateTime::MinValue();
        return false;
    }
    const int64_t elapsedMs = std::max<int64_t>(0, platform::DeviceClock::TickCount64() - current.receivedAtTickMs);
    utc = FromMs(current.serverNowMs > kMaxMs - elapsedMs ? kMaxMs : current.serverNowMs + elapsedMs);
    return true;
}

bool DizivUdedaruveServerClock::TryGetWindowUtc(platform::DateTime& startUtc, platform::DateTime& endUtc) {
    const State& current = Current();
    if (!current.hasState) {
        startUtc = endUtc = platform::DateTime::MinValue();
        return false;
    }
    startUtc = FromMs(current.startAtMs);
    endUtc = FromMs(current.endAtMs);
    return true;
}

platform::DateTime DizivUdedaruveServerClock::FromMs(int64_t unixMs) {
    // A server that answers outside the calendar is pinned to its ends rather than throwing.
    return platform::DateTime::FromUnixTimeMilliseconds(std::clamp(unixMs, kMinMs, kMaxMs));
}
