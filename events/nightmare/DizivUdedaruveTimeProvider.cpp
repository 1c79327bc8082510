#include "events/nightmare/DizivUdedaruveTimeProvider.h"

// Placeholder: the event clock.
platform::DateTime DizivUdedaruveTimeProvider::NowUtc() { return platform::DateTime::UtcNow(); }
int64_t DizivUdedaruveTimeProvider::NowUtcUnix() { return NowUtc().ToUnixTimeSeconds(); }
bool DizivUdedaruveTimeProvider::TryGetTrustedUtc(platform::DateTime& utc) {
    utc = platform::DateTime::MinValue();
    return false;
}
