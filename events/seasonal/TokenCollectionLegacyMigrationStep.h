#pragma once
// Adapts token-collection state left by the former home-flow-only event.
#include <cstdint>
#include <string>

#include "player_data/cloud/IDataMigrationStep.h"

class TokenCollectionLegacyMigrationStep : public IDataMigrationStep {
  public:
    std::string Id() const override { return "token_collection_legacy_home_flow"; }
    int32_t Version() const override { return 1; }
    // The feature's stored state does not exist yet (it comes with the feature, which writes it
    // in the current form), so there is nothing to convert.
    void Migrate() override {}
};
