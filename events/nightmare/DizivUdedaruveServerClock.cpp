#include "events/nightmare/DizivUdedaruveServerClock.h"

// Placeholder: the service's clock.
void DizivUdedaruveServerClock::Apply(const DizivUdedaruveLbState*) {}
bool DizivUdedaruveServerClock::HasState() { return false; }
void DizivUdedaruveServerClock::Clear() {}
bool DizivUdedaruveServerClock::TryGetNowUtc(platform::DateTime&) { return false; }
bool DizivUdedaruveServerClock::TryGetWindowUtc(platform::DateTime&, platform::DateTime&) { return false; }
platform::DateTime DizivUdedaruveServerClock::FromMs(int64_t unixMs) {
    return platform::DateTime::FromUnixTimeMilliseconds(unixMs);
}
