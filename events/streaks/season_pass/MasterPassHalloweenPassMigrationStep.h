#pragma once
// Fits a stored season-pass payload to the Halloween pass skin of its configured cycle window.
#include <cstdint>
#include <string>

#include "player_data/cloud/IDataMigrationStep.h"

class MasterPassHalloweenPassMigrationStep : public IDataMigrationStep {
  public:
    std::string Id() const override { return "master_pass_halloween_pass_override"; }
    int32_t Version() const override { return 1; }
    // The feature's stored state does not exist yet (it comes with the feature, which writes it
    // in the current form), so there is nothing to convert.
    void Migrate() override {}
    // Whether Migrate converts anything. The entry runs the step, and so records its id and
    // version as applied, only when it does: an empty step recorded now would keep the real
    // conversion from ever running on this device. Set it with the conversion.
    static constexpr bool ConvertsStoredState = false;

    // Binds a pass payload that has no event id yet to the pass skin of the running cycle.
    // Answers whether it did; without a pass payload (the event framework comes later) false.
    static bool ReconcileCurrentCycle() { return false; }
};
