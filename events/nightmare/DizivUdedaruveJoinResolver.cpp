#include "events/nightmare/DizivUdedaruveJoinResolver.h"

#include <string>

#include "events/nightmare/DizivUdedaruveSchedule.h"

using platform::DateTime;
using platform::DateTimeKind;
using Decision = DizivUdedaruveProvisionalJoinDecision;

Decision DizivUdedaruveJoinResolver::Decide(const DizivUdedaruvePayload* payload, std::optional<DateTime> serverUtc,
                                            bool isEnabled, const PhaseAt& phaseAt) {
    if (payload == nullptr || !payload->joined || payload->joinConfirmed || !serverUtc) return Decision::None;

    Decision decision = Decision::Discard;
    if (phaseAt && isEnabled) {
        const DizivUdedaruvePhase phase = phaseAt(*serverUtc);
        // The phase source may reach the shared payload (a state refresh inside it can confirm or
        // drop the join): decide on what the payload is after the call, not before it.
        if (!payload->joined) return Decision::None;
        decision = phase == DizivUdedaruvePhase::Active ? Decision::Confirm : Decision::Discard;
    }
    if (payload->joinConfirmed) return Decision::None;
    return decision;
}

Decision DizivUdedaruveJoinResolver::Decide(const DizivUdedaruvePayload* payload, std::optional<DateTime> serverUtc,
                                            bool isEnabled, std::string_view lifecycleJson) {
    const std::string lifecycle(lifecycleJson);
    return Decide(payload, serverUtc, isEnabled,
                  PhaseAt([&lifecycle](DateTime time) { return DizivUdedaruveSchedule::GetPhase(lifecycle, time); }));
}

bool DizivUdedaruveJoinResolver::TryConfirm(DizivUdedaruvePayload* payload, std::optional<DateTime> serverUtc) {
    if (!serverUtc) return false;
    const int64_t seconds = ToUtc(*serverUtc).ToUnixTimeSeconds();
    if (payload == nullptr || !payload->joined || payload->joinConfirmed) return false;
    payload->joinConfirmed = true;
    payload->joinUtcUnix = seconds;
    return true;
}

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
