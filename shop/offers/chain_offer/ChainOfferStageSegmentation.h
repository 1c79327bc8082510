#pragma once
// A stage list offered to a group of spending tiers while the card album runs. `segmentName` only
// labels the group for the people who author the asset.
#include <string>
#include <vector>

#include "remote_config/UserSegmentUtils.h"
#include "shop/offers/chain_offer/ChainOfferStage.h"

struct ChainOfferStageSegmentation {
    std::string segmentName;
    std::vector<UserSegmentTier> tiersGroup;
    std::vector<ChainOfferStage> stages;
};
