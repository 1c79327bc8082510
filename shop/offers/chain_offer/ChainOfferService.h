#pragma once
// The chain offer's payload access. Least form: only the two payload reads the stage
// configuration needs are here. Starting cycles (which fix the tier and the segmentation flag),
// claiming and buying stages, the popup and the home-flow steps come with the offer events.
#include <memory>

#include "shop/BigRewardType.h"
#include "shop/offers/chain_offer/ChainOfferPayload.h"

class ChainOfferService {
  public:
    // The stored "chain_offer" payload, or none; never creates one.
    static std::shared_ptr<ChainOfferPayload> FindPayLoad();
    // The stored payload; when none is stored, a new default one is created and stored.
    static std::shared_ptr<ChainOfferPayload> GetPayLoad();
    // The presentation of a bought stage: EndlessOffer when the cycle's chainOfferOption is 1,
    // else ChainOffer (also without a payload).
    static BigRewardType GetChainOfferTypeReward();
};
