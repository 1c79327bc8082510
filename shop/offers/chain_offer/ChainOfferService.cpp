#include "shop/offers/chain_offer/ChainOfferService.h"

#include "events/EventIds.h"
#include "events/EventService.h"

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
