#pragma once
// Re-expresses a token-collection payload counted against an older threshold table in the current thresholds.
#include <cstdint>
#include <string>

#include "player_data/cloud/IDataMigrationStep.h"

class TokenCollectionThresholdMigrationStep : public IDataMigrationStep {
  public:
    std::string Id() const override { return "token_collection_threshold_mapping"; }
    int32_t Version() const override { return 2; }
    // The feature's stored state does not exist yet (it comes with the feature, which writes it
    // in the current form), so there is nothing to convert.
    void Migrate() override {}
};
