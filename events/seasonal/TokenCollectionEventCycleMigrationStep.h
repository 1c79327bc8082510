#pragma once
// Moves a token-collection cycle saved under an older schedule onto the cycle the current
// schedule configures for now. Tokens, stages and popup flags stay as they were.
#include <cstdint>
#include <string>

#include "player_data/cloud/IDataMigrationStep.h"

class TokenCollectionEventCycleMigrationStep : public IDataMigrationStep {
  public:
    static constexpr const char* StepId = "token_collection_event_cycle_v2";
    static constexpr int32_t StepVersion = 1;
    // The level from which players take part.
    static constexpr int32_t UnlockLevel = 15;

    std::string Id() const override { return StepId; }
    int32_t Version() const override { return StepVersion; }
    // Nothing without a player record, a cycle manager, the switch "key_collection", level 15
    // or a join, nor without a persisted window or payload. Otherwise, when the persisted window
    // is missing or older than the configured schedule version and now (device time) lies in the
    // configured cycle (TokenCollectionEventCycleMigrationBranch), stores that cycle's window
    // with the configured version and ends the payload's pre-start access. Throws
    // InvalidOperationException when the event has no configured schedule.
    void Migrate() override;
    // Migrate converts the stored window, so the entry runs the step (and the runner records it).
    static constexpr bool ConvertsStoredState = true;
};
