#pragma once
// Adapts token-collection state left by the former home-flow-only event: a player who already
// played an earlier cycle is not shown that cycle's popups again, and a running cycle without a
// payload gets one.
#include <cstdint>
#include <string>

#include "player_data/cloud/IDataMigrationStep.h"

class TokenCollectionLegacyMigrationStep : public IDataMigrationStep {
  public:
    static constexpr const char* StepId = "token_collection_legacy_home_flow";
    static constexpr int32_t StepVersion = 1;
    static constexpr int32_t UnlockLevel = 15;

    std::string Id() const override { return StepId; }
    int32_t Version() const override { return StepVersion; }
    // Nothing without a player record, a cycle manager or a joined "token_collection" snapshot.
    // Otherwise, as TokenCollectionLegacyMigrationBranch decides: SuppressLegacyPopup ends the
    // pre-start access and marks both popups of the cycle as shown (payload made when absent);
    // InitActivePayload makes the cycle's fresh payload.
    void Migrate() override;
    static constexpr bool ConvertsStoredState = true;
};
