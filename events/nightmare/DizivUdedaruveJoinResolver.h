#pragma once
// The decision on a join made without the leaderboard service, once the service's time is known.
#include <functional>
#include <optional>
#include <string_view>

#include "events/nightmare/DizivUdedaruveCadence.h"
#include "events/nightmare/DizivUdedaruvePhase.h"
#include "platform/time/DateTime.h"

class DizivUdedaruveJoinResolver {
  public:
    using PhaseAt = std::function<DizivUdedaruvePhase(platform::DateTime)>;

    // None without a payload, when not joined, already confirmed or without a time. Otherwise
    // Discard unless enabled and phaseAt is given; then Confirm when the phase at the time is
    // Active, else Discard (None if the payload stopped being joined or became confirmed meanwhile).
    static DizivUdedaruveProvisionalJoinDecision Decide(const DizivUdedaruvePayload* payload,
                                                        std::optional<platform::DateTime> serverUtc, bool isEnabled,
                                                        const PhaseAt& phaseAt);
    // The same with the phase of the lifecycle text.
    static DizivUdedaruveProvisionalJoinDecision Decide(const DizivUdedaruvePayload* payload,
                                                        std::optional<platform::DateTime> serverUtc, bool isEnabled,
                                                        std::string_view lifecycleJson);
    // Confirms a joined, unconfirmed payload at the time (ToUtc, whole Unix seconds); false
    // without a time or such a payload.
    static bool TryConfirm(DizivUdedaruvePayload* payload, std::optional<platform::DateTime> serverUtc);
    // An unspecified kind is read as UTC as it stands; any other is converted.
    static platform::DateTime ToUtc(platform::DateTime time);
    // Joined, confirmed, and the lifecycle's phase at `now` is Ended.
    static bool HasJoinedCycleEnded(const DizivUdedaruvePayload* payload, std::string_view lifecycleJson,
                                    platform::DateTime now);
};
