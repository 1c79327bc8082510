#pragma once
// Fits a stored season-pass payload to the Halloween pass skin of its configured cycle window.
#include <cstdint>
#include <string>

#include "player_data/cloud/IDataMigrationStep.h"

class MasterPassHalloweenPassMigrationStep : public IDataMigrationStep {
  public:
    std::string Id() const override { return "master_pass_halloween_pass_override"; }
    int32_t Version() const override { return 1; }
    // Re-skins a running main-pass cycle whose window is now the Halloween Pass's.
    void Migrate() override { ReconcileCurrentCycle(); }
    // Migrate converts the stored pass record, so the entry runs the step (and the runner
    // records it as applied).
    static constexpr bool ConvertsStoredState = true;

    // A stored main-pass record (skin 0), not pending its end settlement, of a joined cycle whose
    // configured window of the present time the month rule gives the Halloween Pass, with the
    // "halloweenpass_event" switch on, takes the Halloween skin, is saved and the profile change
    // is raised. Answers whether it changed the record (MasterPassHalloweenPassMigrationBranch states
    // the rule).
    static bool ReconcileCurrentCycle();
};
