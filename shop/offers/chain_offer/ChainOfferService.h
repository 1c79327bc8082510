#pragma once
// The chain offer's payload access. Least form: the two payload reads the stage configuration needs
// and the home screen's calls are here. Starting cycles (which fix the tier and the segmentation flag),
// claiming and buying stages, the popup and the home-flow steps come with the offer events.
#include <memory>

#include "remote_config/UserSegmentUtils.h"
#include "shop/BigRewardType.h"
#include "shop/offers/chain_offer/ChainOfferPayload.h"

class ChainOfferConfig;

class ChainOfferService {
  public:
    // The stored "chain_offer" payload, or none; never creates one.
    static std::shared_ptr<ChainOfferPayload> FindPayLoad();
    // The stored payload; when none is stored, a new default one is created and stored.
    static std::shared_ptr<ChainOfferPayload> GetPayLoad();
    // The presentation of a bought stage: EndlessOffer when the cycle's chainOfferOption is 1,
    // else ChainOffer (also without a payload).
    static BigRewardType GetChainOfferTypeReward();
    // The same for a given option: EndlessOffer for option 1, else ChainOffer.
    static BigRewardType GetChainOfferTypeReward(int32_t option);

    // The home screen's calls. Least form: the chain's cycle (which starts a chain and records
    // its pending reward tier), the endless-offer configuration and the popup come with the offer
    // events. Until then no chain runs, a new cycle creates nothing, the pending tier is the
    // stored payload's tier (F without one) and there is none to clear, option 1 has no
    // configuration (none) and the popup is not shown (false).
    static bool CheckChainRunningNoRule() { return false; }
    static void InitPayload() {}
    static UserSegmentTier GetPendingRewardTier();
    static void ClearPendingRewardTier() {}
    static bool ShowChainOffer() { return false; }
    static ChainOfferConfig* GetConfig(int32_t option);
};
