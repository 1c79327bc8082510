// The chain offer in the purchase pipeline. A product one of the chain's IAP stages sells is
// granted that stage's rewards instead of the catalogue's (the stage list in use: the endless one
// for an endless chain), and shown with the chain's presentation type.
#include "shop/offers/chain_offer/ChainOfferPurchaseHooks.h"

#include <string>
#include <vector>

#include "shop/IAPManager.h"
#include "shop/IAPPurchaseHooks.h"
#include "shop/offers/chain_offer/ChainOfferConfig.h"
#include "shop/offers/chain_offer/ChainOfferService.h"

namespace {

bool StageRewards(const std::string& productId, std::vector<Reward>& rewards) {
    if (!ChainOfferService::FindPayLoad()) return false;
    const ChainOfferConfig* config = ChainOfferService::GetConfig();
    if (!config) return false;
    for (const ChainOfferStage& stage : config->GetStages()) {
        if (stage.ChainOfferType != ChainOfferType::IAP) continue;
        if (stage.IAPProductId != productId && stage.IAPProductId2 != productId) continue;
        rewards = IAPManager::FlattenRewardPreviews(&stage.RewardInfo);
        return !rewards.empty();
    }
    return false;
}

}  // namespace

void RegisterChainOfferPurchaseHooks() {
    IAPPurchaseHooks::ChainOfferStageRewards = StageRewards;
    IAPPurchaseHooks::ChainOfferRewardType = [] { return ChainOfferService::GetChainOfferTypeReward(); };
}

void UnregisterChainOfferPurchaseHooks() {
    IAPPurchaseHooks::ChainOfferStageRewards = nullptr;
    IAPPurchaseHooks::ChainOfferRewardType = nullptr;
}
