#include "ads/rules/CheckingBreakAds.h"

#include "ads/MediationManager.h"
#include "ads/NoAdsTime.h"
#include "ads/RuzIRE.h"
#include "framework/events/CommonHook.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"

void CheckingBreakAds::OnEnable() {
    CommonHook::RegisterOnStartLevel(platform::Delegate<>(this, &CheckingBreakAds::ResetCountTimeOnStartLevel));
    CommonHook::RegisterOnRetryLevel(platform::Delegate<>(this, &CheckingBreakAds::ResetCountTimeOnStartLevel));
    CommonHook::RegisterOnWin(platform::Delegate<>(this, &CheckingBreakAds::BlockAdBreakWinLose));
    CommonHook::RegisterOnLose(platform::Delegate<>(this, &CheckingBreakAds::BlockAdBreakWinLose));
    // A break that was running when the component went away finished (or will) without it.
    breakRunning_ = false;
    StartLoop();
}

void CheckingBreakAds::OnDisable() {
    if (loop_.IsRunning()) StopCoroutine(loop_);
    CommonHook::UnregisterOnStartLevel(platform::Delegate<>(this, &CheckingBreakAds::ResetCountTimeOnStartLevel));
    CommonHook::UnregisterOnRetryLevel(platform::Delegate<>(this, &CheckingBreakAds::ResetCountTimeOnStartLevel));
    CommonHook::UnregisterOnWin(platform::Delegate<>(this, &CheckingBreakAds::BlockAdBreakWinLose));
    CommonHook::UnregisterOnLose(platform::Delegate<>(this, &CheckingBreakAds::BlockAdBreakWinLose));
}

void CheckingBreakAds::Update() {
    // Scaled time: a paused game does not count, nor does the time an advertisement is up.
    if (!MediationManager::IsShowingAds) _countTime += platform::Time::deltaTime();
}

void CheckingBreakAds::ResetCountTimeOnStartLevel() {
    _countTime = 0.f;
    _blockAdBreakWinLose = false;
}

void CheckingBreakAds::BlockAdBreakWinLose() {
    _blockAdBreakWinLose = true;
}

bool CheckingBreakAds::CanShowAdBreakInLevel() const {
    const GameData* data = GameData::Instance();
    return data && data->level >= CV_Data::GetIntData(LEVEL_SHOW_AD_BREAK);
}

bool CheckingBreakAds::CanShowAdBreakInverval() const {
    return _countTime >= static_cast<float>(CV_Data::GetIntData(AD_BREAK_INTERVAL));
}

bool CheckingBreakAds::CanShowAdBreakGameInteractWithGame() const {
    return canInteractWithGame && canInteractWithGame();
}

bool CheckingBreakAds::BlockShowAdBreakUserAction() const {
    return isDraggingModel && isDraggingModel();
}

bool CheckingBreakAds::BlockShowAdBreakWhenAnyPopupOpened() const {
    FrameManager* frames = FrameManager::Instance();
    return frames && frames->CountFramesActive() > 0;
}

bool CheckingBreakAds::CanShowAdBreak() const {
    if (NoAdsTime::IsActive()) return false;
    if (!CanShowAdBreakInLevel()) return false;
    if (!CanShowAdBreakInverval()) return false;
    if (!CanShowAdBreakGameInteractWithGame()) return false;
    if (BlockShowAdBreakUserAction()) return false;
    if (_blockAdBreakWinLose) return false;
    if (BlockShowAdBreakWhenAnyPopupOpened()) return false;
    // The interval of ordinary interstitials does not apply; only whether one is ready.
    MediationManager* manager = MediationManager::Exists() ? MediationManager::Instance() : nullptr;
    return manager && manager->CanShowInterstitial();
}

void CheckingBreakAds::CheckShowAdBreak(bool& shown) {
    shown = CanShowAdBreak();
    if (!shown) return;
    breakRunning_ = true;
    const GameData* data = GameData::Instance();
    platform::Ref<CheckingBreakAds> self(this);
    RuzIRE::OpenAdBreak(
        AdBreakPlacement,
        [self] {
            // The level scene may have gone while the advertisement was up.
            if (auto* alive = self.Get()) alive->EndShowAdBreak();
        },
        data ? data->level : 0);
}

void CheckingBreakAds::EndShowAdBreak() {
    _countTime = 0.f;
    _blockAdBreakWinLose = false;
    breakRunning_ = false;
    // A break the facade refused at once ends inside the running check, which goes on by itself.
    if (!loop_.IsRunning()) StartLoop();
}

void CheckingBreakAds::StartLoop() {
    if (!isActiveAndEnabled()) return;
    loop_ = StartCoroutine(LoopCheckAdBreak());
}

platform::Routine CheckingBreakAds::LoopCheckAdBreak() {
    for (;;) {
        co_await platform::WaitForSeconds{timeLoopCheckAdBreak};
        bool shown = false;
        CheckShowAdBreak(shown);
        // While a break runs no check runs; its end starts the loop again.
        if (shown && breakRunning_) co_return;
    }
}
