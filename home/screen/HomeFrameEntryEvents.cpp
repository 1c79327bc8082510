// The home entry's live-ops event work: joining, processing each event's cycle for this entry,
// closing ended offer sessions, and the event decisions that are not buttons.
//
// None of the live-ops events can run yet: their switches, payloads and the cycle framework come
// with the event framework and each feature. Every operation below therefore does what it does
// for that state, which is nothing, except where noted.
#include "events/cards/CardConfig.h"
#include "framework/events/GameConst.h"
#include "home/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "level_flow/lives/MoreHeartPopup.h"

void HomeFrame::EnsureJoinAllEvent() {
    // Every event's switch answers false until its feature exists, so nothing is joined.
}

void HomeFrame::EnsureJoinEvent(const std::string& /*eventId*/, int32_t /*unlockLevel*/) {
    // Joining comes with the cycle framework (no cycle configuration exists yet).
}

void HomeFrame::ProcessEventsOnHomeEnter() {
    // Cycle processing on home entry comes with the cycle framework and the event payloads.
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
