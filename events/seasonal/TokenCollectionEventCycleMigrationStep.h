#pragma once
// Moves a token-collection cycle saved under an older schedule onto the configured cycle.
#include <cstdint>
#include <string>

#include "player_data/cloud/IDataMigrationStep.h"

class TokenCollectionEventCycleMigrationStep : public IDataMigrationStep {
  public:
    std::string Id() const override { return "token_collection_event_cycle_v2"; }
    int32_t Version() const override { return 1; }
    // The feature's stored state does not exist yet (it comes with the feature, which writes it
    // in the current form), so there is nothing to convert.
    void Migrate() override {}
};
