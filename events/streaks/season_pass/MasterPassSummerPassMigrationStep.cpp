/*
 * Hands the shared reskin routine the summer pass's switch key, decision function and write
 * function; its answer is returned unchanged.
 */
#include "events/streaks/season_pass/MasterPassSummerPassMigrationStep.h"

#include "events/streaks/season_pass/MasterPassCycleReskin.h"
#include "events/streaks/season_pass/MasterPassSummerPassMigrationBranch.h"

bool MasterPassSummerPassMigrationStep::ReconcileCurrentCycle() {
    return MasterPassCycleReskin::Reconcile(MasterPassSummerPassMigrationBranch::RemoteConfigKey,
                                            &MasterPassSummerPassMigrationBranch::Decide,
                                            &MasterPassSummerPassMigrationBranch::Apply);
}
