#pragma once
// Re-expresses a token-collection payload counted against an older threshold table in the current
// thresholds, keeping each player's share of the stage they were in.
#include <cstdint>
#include <functional>
#include <string>

#include "player_data/cloud/IDataMigrationStep.h"

class TokenCollectionConfig;

class TokenCollectionThresholdMigrationStep : public IDataMigrationStep {
  public:
    static constexpr const char* StepId = "token_collection_threshold_mapping";
    static constexpr int32_t StepVersion = 2;

    // Where the current thresholds come from: the shipped asset unless told otherwise.
    using ConfigSource = std::function<TokenCollectionConfig*()>;
    TokenCollectionThresholdMigrationStep();
    explicit TokenCollectionThresholdMigrationStep(ConfigSource config);

    std::string Id() const override { return StepId; }
    int32_t Version() const override { return StepVersion; }
    // Nothing without a payload or for one already on the current table (thresholdVersion above
    // 2). Otherwise maps its totals and stages from the legacy table of its version onto the
    // configuration's thresholds (TokenCollectionThresholdMigrationBranch::MapPayload), sets
    // thresholdVersion 3 and saves. Throws InvalidOperationException, leaving the payload as it
    // was, when the configuration is missing or has no thresholds even after Init.
    void Migrate() override;
    static constexpr bool ConvertsStoredState = true;

  private:
    ConfigSource config_;
};
