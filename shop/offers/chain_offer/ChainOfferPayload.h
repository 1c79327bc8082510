#pragma once
// The chain offer's saved state for one cycle (event id "chain_offer"): how far the player
// climbed, the tier and the stage-list choice fixed when the cycle started, and the option that
// picked the chain or the endless configuration.
#include <cstdint>

#include "platform/json/Record.h"
#include "remote_config/UserSegmentUtils.h"

struct ChainOfferPayload {
    // Stages claimed this cycle; the stage configuration maps it onto its list (with the loop).
    int32_t currentStage = 0;
    // Stages bought this cycle; the follow-up grants the ended chain's free stages to buyers.
    int32_t IAPBoughtCount = 0;
    int32_t chainOfferOption = 0;
    UserSegmentTier currentTier = UserSegmentTier::F;
    bool isUsingSegmentedStages = false;
};
PLATFORM_RECORD(ChainOfferPayload, currentStage, IAPBoughtCount, chainOfferOption, currentTier, isUsingSegmentedStages)
