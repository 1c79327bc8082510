/*
 * Keeps a chain cycle's progress in an event payload stored under EventIds::ChainOffer and copies
 * parts of it into GameData, where they can outlast that payload. InitPayload starts a cycle by
 * replacing the payload, and ClaimStage then advances it one stage at a time. Readers go through
 * FindPayLoad, which leaves storage alone, while ClaimStage uses GetPayLoad and so creates a
 * missing payload. The option in the payload selects the stage list and the reward look, and the
 * tier copied at a purchase lets the rewards of an ended chain be worked out later.
 */
#include "shop/offers/chain_offer/ChainOfferService.h"

#include <limits>
#include <string>

#include "ads/RuzIRE.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "player_data/cloud/EventIds.h"
#include "events/EventService.h"
#include "framework/events/GameConst.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "shop/offers/chain_offer/ChainOfferConfig.h"
#include "shop/offers/chain_offer/ChainOfferPopup.h"
#include "shop/offers/chain_offer/EndlessOfferConfig.h"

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
    // The tier recorded at a purchase wins, because a new cycle's payload carries the tier the
    // player has at that later time, which may select another stage list.
    if (const GameData* data = GameData::Instance())
        if (const auto tier = data->ChainOfferTier()) return *tier;
    if (const auto payload = FindPayLoad()) return payload->currentTier;
    return UserSegmentUtils::GetUserSegmentTier();
}

bool ChainOfferService::HasBuyAnyIAP() {
    const GameData* data = GameData::Instance();
    return data && data->PermernentIAPChainOfferCount() > 0;
}

ChainOfferConfig* ChainOfferService::GetConfig(int32_t option) {
    if (option == 1) return EndlessOfferConfig::EnlessOfferInstance();
    return ChainOfferConfig::Instance();
}

void ChainOfferService::InitPayload() {
    GameData* data = GameData::Instance();
    // The record's option is reset only when no purchase is pending. With a purchase still counted
    // it stays as it was, since the home follow-up uses it to find the ended chain's stage list.
    if (data && data->BuyIAPChainOfferCount() < 1) data->SetChainOfferOption(1);
    if (data && !HasBuyAnyIAP()) data->SetIsShowedChainOfferTutorial(false);
    platform::Debug::Log("Init Chain Offer Payload with option: " + std::to_string(1));
    auto payload = std::make_shared<ChainOfferPayload>();
    payload->currentStage = 0;
    payload->IAPBoughtCount = 0;
    payload->chainOfferOption = 1;
    payload->currentTier = UserSegmentUtils::GetUserSegmentTier();
    payload->isUsingSegmentedStages = ChainOfferConfig::GetChainOfferOption() == 2;
    EventService::SavePayload(EventIds::ChainOffer, payload);
    platform::Debug::Log("Init Chain Offer Payload done");
}

void ChainOfferService::ClearPendingRewardTier() {
    GameData* data = GameData::Instance();
    if (!data) return;
    data->SetChainOfferTier(std::nullopt);
    data->SetChainOfferUsingSegmentedStages(false);
}

ChainOfferConfig* ChainOfferService::GetConfig() {
    const auto payload = FindPayLoad();
    // Without a payload this gives the plain configuration; it does not fall back to the option in
    // GameData as HasStages does.
    return GetConfig(payload && payload->chainOfferOption == 1 ? 1 : 0);
}

bool ChainOfferService::ShowChainOffer() {
    if (!HasStages()) {
        platform::Debug::LogError("chain_offer: no stages to offer: the popup is not opened");
        return false;
    }
    FrameManager* frames = FrameManager::Instance();
    return frames && frames->Push<EndlessOfferPopup>() != nullptr;
}

void ChainOfferService::ClaimStage(bool isIAP) {
    auto payload = GetPayLoad();
    // The stage reported is the one being taken (its place in the list, counted from 1), before
    // the counter moves on to the next.
    if (const ChainOfferConfig* config = GetConfig()) {
        // Must run before currentStage moves: at the first take the counter is 0 and stage 1 is
        // reported.
        if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::chain_offer))
            feature->SetStage(config->GetTrueStageIndex(payload->currentStage) + 1);
        Metricove::PushFeatureStage(FeatureType::chain_offer);
    }
    GameData* data = GameData::Instance();
    if (isIAP) {
        payload->IAPBoughtCount += 1;
        if (data) {
            // Two counts with different lifetimes: this one grows across cycles and answers
            // HasBuyAnyIAP, while the next one mirrors the current payload and is zeroed once the
            // follow-up has granted the ended chain.
            data->SetPermernentIAPChainOfferCount(data->PermernentIAPChainOfferCount() + 1);
            data->SetBuyIAPChainOfferCount(payload->IAPBoughtCount);
            data->SetChainOfferTier(payload->currentTier);
            data->SetChainOfferUsingSegmentedStages(payload->isUsingSegmentedStages);
        }
        // The number is the count of purchases in this cycle, not the place in the list: a second
        // purchase made at the fifth stage sends chain_offer_stage_2.
        RuzIRE::AddTrackingEventFirebase("chain_offer_stage_" + std::to_string(payload->IAPBoughtCount));
    }
    // Held inside the 32-bit range: a very long chain stops counting rather than wrapping negative.
    if (payload->currentStage < std::numeric_limits<int32_t>::max()) payload->currentStage += 1;
    GameConst::InvokeClaimChainOffer({});
    if (data) data->SetClaimedChainOfferCount(payload->currentStage);
    EventService::SavePayload(EventIds::ChainOffer, payload);
}
