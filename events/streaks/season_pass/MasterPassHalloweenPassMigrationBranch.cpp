/*
 * Picks out the stored passes that change to the Halloween skin and writes that skin into them.
 */
#include "events/streaks/season_pass/MasterPassHalloweenPassMigrationBranch.h"

#include "events/MasterPassPayload.h"

MasterPassHalloweenPassMigrationAction MasterPassHalloweenPassMigrationBranch::Resolve(int32_t payloadEventId,
                                                                           bool remoteEnabled,
                                                                           int32_t resolvedEventId) {
    // Stored 0, resolved 3 and the switch on give the override; a stored 3 gives None, so a
    // repeated run changes nothing.
    if (resolvedEventId == TargetEventId && payloadEventId == 0 && remoteEnabled)
        return MasterPassHalloweenPassMigrationAction::OverrideEventId;
    return MasterPassHalloweenPassMigrationAction::None;
}

void MasterPassHalloweenPassMigrationBranch::Apply(MasterPassPayload* payload, int32_t eventId) {
    if (payload) payload->eventId = eventId;
}
