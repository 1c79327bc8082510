/*
 * Holds the summer skin rule apart from storage: Resolve only decides, and Apply writes the id
 * without saving it.
 */
#include "events/streaks/season_pass/MasterPassSummerPassMigrationBranch.h"

#include "events/MasterPassPayload.h"

MasterPassSummerPassMigrationAction MasterPassSummerPassMigrationBranch::Resolve(int32_t payloadEventId,
                                                                           bool remoteEnabled,
                                                                           int32_t resolvedEventId) {
    // Only a stored id of 0 is replaced, so a record already moved to a non-zero skin stays
    // unchanged when the rule runs again.
    if (resolvedEventId == TargetEventId && payloadEventId == 0 && remoteEnabled)
        return MasterPassSummerPassMigrationAction::OverrideEventId;
    return MasterPassSummerPassMigrationAction::None;
}

void MasterPassSummerPassMigrationBranch::Apply(MasterPassPayload* payload, int32_t eventId) {
    if (payload) payload->eventId = eventId;
}
