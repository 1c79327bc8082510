#pragma once
// One rung of the chain-offer ladder: free or paid, the store products that buy a paid rung (two
// products may buy the same rung) and what the rung gives.
#include <cstdint>
#include <string>
#include <vector>

#include "ui_kit/rewards/RewardPreview.h"
#include "shop/offers/chain_offer/ChainOfferType.h"

struct ChainOfferStage {
    int32_t Id = 0;
    // Named like its type, as the asset names the key; the type is spelled in full below.
    ::ChainOfferType ChainOfferType = ::ChainOfferType::Free;
    std::string IAPProductId;
    std::string IAPProductId2;
    std::vector<RewardPreview> RewardInfo;
};
