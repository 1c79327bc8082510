// The chain offer as the home flow sees it: whether a chain runs, whether it has anything to offer,
// the per-launch mark and the flow's showing of the popup.
#include <string>

#include "player_data/cloud/EventIds.h"
#include "events/UserEventCycleSnapshot.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "shop/offers/chain_offer/ChainOfferConfig.h"
#include "shop/offers/chain_offer/ChainOfferService.h"

bool ChainOfferService::CheckChainRunningNoRule() {
    GameData* data = GameData::Instance();
    if (!data) return false;
    UserEventCycleSnapshot snapshot;
    // The lookup comes first because it fills the snapshot whose isFinishedByTime is read next.
    // The date test skips a needless write when nothing is recorded. Both comparisons use whole
    // dates, so MinValue's day stands for "not shown".
    if (HomeLiveOps::Current().TryGetJoinedSnapshot(EventIds::ChainOffer, snapshot) && snapshot.isFinishedByTime &&
        data->LastShowChainOfferPopupDate().Date() != platform::DateTime::MinValue().Date())
        data->SetLastShowChainOfferPopupDate(platform::DateTime::MinValue());
    return data->LastShowChainOfferPopupDate().Date() != platform::DateTime::MinValue().Date();
}

bool ChainOfferService::HasStages() {
    const auto payload = FindPayLoad();
    const GameData* data = GameData::Instance();
    // The payload's option comes first, then the record's, and 0 (the plain list) when there is
    // neither, so the answer is available before any payload exists.
    const int32_t option = payload ? payload->chainOfferOption : data ? data->chainOfferOption : 0;
    const ChainOfferConfig* config = GetConfig(option);
    return config && !config->GetStages().empty();
}

platform::Routine ChainOfferService::ShowChainOfferInHomeFlow(bool* shown) {
    if (shown) *shown = false;
    if (!HasStages()) {
        platform::Debug::LogError("chain_offer: no stages to offer: the popup is not opened");
        co_return;
    }
    FrameManager* frames = FrameManager::Instance();
    if (!frames) co_return;
    bool pushed = false;
    // The callback notes whether a popup was made; the await itself ends only after it has hidden.
    // The caller's shown pointer is written again after that, so it must stay valid for the whole
    // routine.
    co_await frames->PushAndWait<FrameBase>(PopupName, [&pushed](FrameBase* popup) { pushed = popup != nullptr; });
    if (!pushed) platform::Debug::LogError(std::string("chain_offer: the popup ") + PopupName + " could not open");
    if (shown) *shown = pushed;
}
