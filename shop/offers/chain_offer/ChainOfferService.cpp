#include "shop/offers/chain_offer/ChainOfferService.h"

#include "events/EventIds.h"
#include "events/EventService.h"
#include "shop/offers/chain_offer/ChainOfferConfig.h"

std::shared_ptr<ChainOfferPayload> ChainOfferService::FindPayLoad() {
    return EventService::FindPayload<ChainOfferPayload>(EventIds::ChainOffer);
}

std::shared_ptr<ChainOfferPayload> ChainOfferService::GetPayLoad() {
    if (auto found = FindPayLoad()) return found;
    auto created = EventService::GetPayload<ChainOfferPayload>(EventIds::ChainOffer);
    EventService::SavePayload(EventIds::ChainOffer, created);
    return created;
}

BigRewardType ChainOfferService::GetChainOfferTypeReward() {
    const auto payload = FindPayLoad();
    return payload && payload->chainOfferOption == 1 ? BigRewardType::EndlessOffer : BigRewardType::ChainOffer;
}

BigRewardType ChainOfferService::GetChainOfferTypeReward(int32_t option) {
    return option == 1 ? BigRewardType::EndlessOffer : BigRewardType::ChainOffer;
}

UserSegmentTier ChainOfferService::GetPendingRewardTier() {
    const auto payload = FindPayLoad();
    return payload ? payload->currentTier : UserSegmentTier::F;
}

ChainOfferConfig* ChainOfferService::GetConfig(int32_t option) {
    // The endless offer's configuration comes with the endless offer.
    if (option == 1) return nullptr;
    return ChainOfferConfig::Instance();
}
