// The home screen's collection progress: the token bar, the live-ops collection animations that
// hold the auto-popup gate, and the countdowns.
//
// The token collection, the season passes, Halloween and the anniversary event come with their
// features: no bar shows and no collection can be pending yet, so each collection answers that it
// started nothing. The live-ops handlers registered on the home hook can already start
// animations; the counting and the unblock at the last one work for them.
#include "events/EventService.h"
#include "framework/events/CommonHook.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/text/Format.h"
#include "platform/ui/RectTransform.h"
#include "player_data/record/GameData.h"

void HomeFrame::HandleShowTokenBar() {
    // The three bars come with the token collection; with the feature off none shows.
    const bool anyBar = false;
    SetTokenBarVisible(anyBar);
    if (!anyBar || !CheckToGiveTokenCollectionReward()) HandleLiveOpsCollectionRewardProgress();
}

void HomeFrame::SetTokenBarVisible(bool visible) {
    if (_isTokenBarVisible == visible) return;
    _isTokenBarVisible = visible;
    const float dy = visible ? -yOffset_2 : yOffset_2;
    for (auto& target : targetMoves) {
        if (!target) continue;
        platform::Vector2 position = target->anchoredPosition();
        position.y += dy;
        target->SetAnchoredPosition(position);
    }
}

bool HomeFrame::CheckToGiveTokenCollectionReward() {
    // No key can be pending before the token collection exists.
    return false;
}

void HomeFrame::HandleLiveOpsCollectionRewardProgress() {
    BlockInput();
    bool started = false;
    for (bool answer : CommonHook::Home::InvokeOnHomeHandleLiveOpsUpdate()) started = started || answer;
    // Each collection runs whatever the others answered.
    started = HandleGiveHalloweenCollectionReward() || started;
    started = HandleGiveMasterPassCollectionReward() || started;
    started = HandleGiveWinterTrinketsCollectionReward() || started;
    started = HandleGiveAnniversaryCollectionReward() || started;
    if (!started) MarkDoneLiveOpsCollectionProgress();
}

void HomeFrame::MarkDoneLiveOpsCollectionProgress() {
    --_liveOpsProgressPending;
    if (_liveOpsProgressPending > 0) return;
    _liveOpsProgressPending = 0;
    platform::Debug::Log("ALL TOKEN FLOW DONE — UNBLOCK");
    HomeFlowManager* manager = HomeFlowManager::Instance();
    if (!manager || !manager->HasExecutableStep(CurrentTrigger())) UnblockInput();
}

bool HomeFrame::HandleGiveHalloweenCollectionReward() {
    // Candies are shown on the Halloween button, which comes with Halloween.
    return false;
}

bool HomeFrame::HandleGiveMasterPassCollectionReward() {
    // Pass tokens are shown on the pass button, which comes with the season passes.
    return false;
}

bool HomeFrame::HandleGiveWinterTrinketsCollectionReward() {
    // Only a level played with the Christmas mini-game on fills the pickaxes, and it is off.
    platform::Debug::Log(platform::Format("winter_trikets: give collect ={0}", 0));
    return false;
}

bool HomeFrame::HandleGiveAnniversaryCollectionReward() {
    // Pickaxes are shown on the anniversary button, which comes with the anniversary event.
    return false;
}

void HomeFrame::UpdatePreHalloweenProgress() {
    // Needs a Halloween payload; comes with Halloween.
}

void HomeFrame::UpdatePreMasterPassProgress() {
    // Needs a pass payload; comes with the season passes.
}

void HomeFrame::CheckShowCoinOfferIconAndCountDown() {
    // The coin-offers button and its countdown come with the coin offers.
}
