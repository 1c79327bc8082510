/*
 * Settles a stored join against the service's time. Decide only reads the payload and answers
 * confirm, discard or leave alone; the caller acts on that answer, and TryConfirm is the one place
 * here that writes to the payload. The phase comes from a callback, which the overload taking the
 * lifecycle text builds around DizivUdedaruveSchedule::GetPhase.
 */
#include "events/nightmare/DizivUdedaruveJoinResolver.h"

#include "events/nightmare/DizivUdedaruveSchedule.h"

using platform::DateTime;
using platform::DateTimeKind;
using Decision = DizivUdedaruveProvisionalJoinDecision;

Decision DizivUdedaruveJoinResolver::Decide(const DizivUdedaruvePayload* payload,
                                            std::optional<DateTime> serverUtc, bool isEnabled,
                                            const PhaseAt& phaseAt) {
    if (payload == nullptr || !payload->joined || payload->joinConfirmed || !serverUtc) return Decision::None;

    // Stays Discard when the event is disabled or no phase source is given; the phase is not asked
    // for then.
    Decision decision = Decision::Discard;
    if (phaseAt && isEnabled) {
        const DizivUdedaruvePhase phase = phaseAt(*serverUtc);
        // The phase source may touch the shared payload: decide on the join as it is after the
        // call, not as it was before it.
        if (!payload->joined) return Decision::None;
        decision = phase == DizivUdedaruvePhase::Active ? Decision::Confirm : Decision::Discard;
    }
    if (payload->joinConfirmed) return Decision::None;
    return decision;
}

Decision DizivUdedaruveJoinResolver::Decide(const DizivUdedaruvePayload* payload,
                                            std::optional<DateTime> serverUtc, bool isEnabled,
                                            std::string_view lifecycleJson) {
    // The text is captured as a view, which is enough because the callback is used only during
    // this call.
    return Decide(payload, serverUtc, isEnabled, PhaseAt([lifecycleJson](DateTime time) {
                      return DizivUdedaruveSchedule::GetPhase(lifecycleJson, time);
                  }));
}

bool DizivUdedaruveJoinResolver::TryConfirm(DizivUdedaruvePayload* payload,
                                            std::optional<DateTime> serverUtc) {
    if (!serverUtc) return false;
    const int64_t seconds = ToUtc(*serverUtc).ToUnixTimeSeconds();
    if (payload == nullptr || !payload->joined || payload->joinConfirmed) return false;
    payload->joinConfirmed = true;
    // Replaces any join time the payload held with the service's. Saving the payload is left to
    // the caller.
    payload->joinUtcUnix = seconds;
    return true;
}

// Example: 12:00 without a kind stays 12:00 UTC, where a device at UTC+3 would have turned it into
// 09:00.
DateTime DizivUdedaruveJoinResolver::ToUtc(DateTime time) {
    // The service's times come as UTC without a kind; converting them from the device zone would
    // shift a join by the player's offset.
    if (time.Kind() == DateTimeKind::Unspecified) return DateTime::SpecifyKind(time, DateTimeKind::Utc);
    return time.ToUniversalTime();
}

bool DizivUdedaruveJoinResolver::HasJoinedCycleEnded(const DizivUdedaruvePayload* payload,
                                                     std::string_view lifecycleJson, DateTime now) {
    if (payload == nullptr || !payload->joined || !payload->joinConfirmed) return false;
    return DizivUdedaruveSchedule::GetPhase(lifecycleJson, now) == DizivUdedaruvePhase::Ended;
}
