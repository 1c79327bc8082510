/*
 * Converts an optional trusted reading to UTC or local time, clearing the output first so a
 * refusal leaves no old value.
 */
#include "events/EventCycleTrustTimeBranch.h"

bool EventCycleTrustTimeBranch::TryResolve(bool useTrustTime, const std::optional<platform::DateTimeOffset>& trustedNow,
                                           bool useUtc, platform::DateTime& now) {
    now = platform::DateTime();
    if (!useTrustTime || !trustedNow) return false;
    now = useUtc ? trustedNow->UtcDateTime() : trustedNow->LocalDateTime();
    return true;
}
