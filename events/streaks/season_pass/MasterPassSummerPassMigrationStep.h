#pragma once
// Fits a stored season-pass payload to the summer pass skin of its configured cycle window.
#include <cstdint>
#include <string>

#include "player_data/cloud/IDataMigrationStep.h"

class MasterPassSummerPassMigrationStep : public IDataMigrationStep {
  public:
    std::string Id() const override { return "master_pass_summer_pass_override"; }
    int32_t Version() const override { return 2; }
    // Re-skins a running main-pass cycle whose window is now the Summer Pass's.
    void Migrate() override { ReconcileCurrentCycle(); }
    // Migrate converts the stored pass record, so the entry runs the step (and the runner
    // records it as applied).
    static constexpr bool ConvertsStoredState = true;

    // A stored main-pass record (skin 0), not pending its end settlement, of a joined cycle whose
    // configured window of the present time the month rule gives the Summer Pass, with the
    // "summerpass_event" switch on, takes the Summer skin, is saved and the profile change
    // is raised. Answers whether it changed the record (MasterPassSummerPassMigrationBranch states
    // the rule).
    static bool ReconcileCurrentCycle();
};
