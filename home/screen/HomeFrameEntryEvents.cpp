// The home entry's live-ops event work: joining, processing each event's cycle for this entry,
// closing ended offer sessions, and the event decisions that are not buttons.
//
// The cycle framework is in place: events are joined and their cycles processed here. Most
// features (their switches, payloads and initialisers) come later; each operation below does
// what it does for the features that exist, and says what waits for the others.
#include <string>

#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/cards/CardConfig.h"
#include "framework/events/GameConst.h"
#include "home/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "level_flow/lives/MoreHeartPopup.h"
#include "player_data/record/GameData.h"

void HomeFrame::EnsureJoinAllEvent() {
    // The super out-of-coin events join at SOOCManager.LevelStartEnableSOOC; that manager comes
    // with the super out-of-coin offer, and its switch answers false until then.
    if (EventService::IsBlackFridayEnabled() &&
        (EventService::IsBlackFridayStreakDealEnabled() || EventService::IsBlackFridayMassiveDealEnabled()))
        EnsureJoinEvent("black_friday", 20);
}

void HomeFrame::EnsureJoinEvent(const std::string& eventId, int32_t unlockLevel) {
    const GameData* data = GameData::Instance();
    if (!data || data->Level() < unlockLevel || EventService::HasJoined(eventId)) return;
    EventService::EnsureJoined(eventId);
}

void HomeFrame::ProcessEventsOnHomeEnter() {
    EventCycleManager* manager = EventCycleManager::Instance();
    if (!manager) return;
    // Every enabled event, on every home entry; an event the player has not joined is skipped by
    // the manager. The features' payload initialisers come with each feature: until then a new
    // cycle deletes the old payload and the feature makes its default one on first use.
    for (const std::string& eventId : manager->ConfiguredEventIds())
        if (EventService::IsEventEnabled(eventId)) manager->ProcessCycleOnHomeEnter(eventId);
    // The Black Friday session start ("black_friday: call init_session" with
    // BlackFridayService.InitPayload) comes with the Black Friday deals' payload.
}

void HomeFrame::CheckEventEndSession() {
    // No offer session can be open before the offer events exist.
}

void HomeFrame::CheckResetSpecialDeal() {
    // The special deal can only be reset once the starter-pack service can show it (it comes with
    // the offer events); until then there is nothing to reset.
}

void HomeFrame::CheckChristmasEndSession() {
    CheckShowButtonChristmas();
    // Payloads of earlier Christmas seasons come with the Christmas offers' storage.
}

void HomeFrame::CheckChristmasIapBonusEndSession() {
    // As above: no stored Christmas payload exists yet.
}

void HomeFrame::CheckChristmasMinigameEndSession() {
    // The winter trinkets payload comes with the mini-game.
}

void HomeFrame::CheckDegradeValentinePack() {
    // Valentine is switched off.
}

void HomeFrame::DegradeValentinePack() {
    // Valentine is switched off.
}

void HomeFrame::HandleTokenCollectionExpired() {
    // The end popup needs a joined token-collection cycle; they come with the token collection.
}

void HomeFrame::ProcessTokenCollectionBoundaryOnHome() {
    // The boundary popup needs a joined token-collection cycle; they come with the token collection.
}

void HomeFrame::HandleChainOfferExpired() {
    // The leftover free stages need a chain-offer configuration (it comes with the chain offer);
    // the button is re-decided in every case.
    RefreshChainOfferButton();
}

void HomeFrame::CheckCardAlbumClaimRewardOutHomeFlow() {
    CardConfigSO* config = cardConfig.Get();
    if (!config || !config->IsInEvent()) return;
    MoreHeartPopup* moreHeart = nullptr;
    if (FrameManager* manager = FrameManager::Instance(); manager && manager->FindActiveFrame(moreHeart)) {
        _isCheckOpenCardRewardWhenMoreLifePopup = true;
        moreHeart->CallClose();
    }
    config->ActionCompleteClaim.Add(this,
                                    &HomeFrame::HandleCompleteClaimCheckCardAlbumClaimRewardOutHomeFlow);
    config->CheckClaimReward();
}

void HomeFrame::HandleCompleteClaimCheckCardAlbumClaimRewardOutHomeFlow() {
    _isStopFlowCheckCardPackReward = false;
    if (_isCheckOpenCardRewardWhenMoreLifePopup) {
        _isCheckOpenCardRewardWhenMoreLifePopup = false;
        if (FrameManager* manager = FrameManager::Instance()) manager->Push<MoreHeartPopup>();
    } else {
        GameConst::InvokeClickHomeBarButton();
    }
    if (CardConfigSO* config = cardConfig.Get())
        config->ActionCompleteClaim.Remove(
            this, &HomeFrame::HandleCompleteClaimCheckCardAlbumClaimRewardOutHomeFlow);
}
