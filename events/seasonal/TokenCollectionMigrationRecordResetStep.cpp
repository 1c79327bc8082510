/*
 * Walks the ids of the three token-collection steps, reads the version the store holds for each,
 * and writes 0 over any that is not 0 already. The constructors only pick the store; Migrate does
 * the work, and the class keeps no other state.
 */
#include "events/seasonal/TokenCollectionMigrationRecordResetStep.h"

#include "events/seasonal/TokenCollectionEventCycleMigrationStep.h"
#include "events/seasonal/TokenCollectionLegacyMigrationStep.h"
#include "events/seasonal/TokenCollectionThresholdMigrationStep.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "player_data/cloud/DataMigrationRunner.h"

TokenCollectionMigrationRecordResetStep::TokenCollectionMigrationRecordResetStep()
    : store_(DeviceStoreDataMigrationStore::Instance()) {}

// The pointer is kept but not owned, so the store has to outlive the step.
TokenCollectionMigrationRecordResetStep::TokenCollectionMigrationRecordResetStep(IDataMigrationStore* store)
    : store_(store) {}

void TokenCollectionMigrationRecordResetStep::Migrate() {
    // Without the store nothing could be forgotten: unrecorded, the step tries again next start.
    if (!store_) throw platform::InvalidOperationException("No migration store to reset token collection records in.");
    for (const char* id : {TokenCollectionEventCycleMigrationStep::StepId, TokenCollectionLegacyMigrationStep::StepId,
                           TokenCollectionThresholdMigrationStep::StepId}) {
        const int32_t recorded = store_->GetAppliedVersion(id);
        // An id at 0 is neither written nor logged, so a second pass over the same store changes
        // nothing.
        if (recorded == 0) continue;
        store_->SetAppliedVersion(id, 0);
        platform::Debug::Log(std::string("[DataMigration] ") + id + " was recorded at version " +
                             std::to_string(recorded) + " by a build where it converted nothing; it runs again");
    }
}
