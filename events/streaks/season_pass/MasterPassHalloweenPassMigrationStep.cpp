/*
 * Hands the shared reskin routine the Halloween switch key, rule and writer; the routine does the
 * work on the record, and this step keeps no state.
 */
#include "events/streaks/season_pass/MasterPassHalloweenPassMigrationStep.h"

#include "events/streaks/season_pass/MasterPassCycleReskin.h"
#include "events/streaks/season_pass/MasterPassHalloweenPassMigrationBranch.h"

bool MasterPassHalloweenPassMigrationStep::ReconcileCurrentCycle() {
    return MasterPassCycleReskin::Reconcile(MasterPassHalloweenPassMigrationBranch::RemoteConfigKey,
                                            &MasterPassHalloweenPassMigrationBranch::Decide,
                                            &MasterPassHalloweenPassMigrationBranch::Apply);
}
