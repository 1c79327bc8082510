#include "shop/deals/purchase_bonus/ui/PurchaseBonusTimer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "framework/util/TMPLocalizeUtils.h"
#include "framework/util/TextFormatUtils.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/Text.h"
#include "shop/deals/purchase_bonus/PurchaseBonusManager.h"
#include "shop/deals/purchase_bonus/PurchaseBonusService.h"

using platform::TimeSpan;

// ---------------------------------------------------------------- lifecycle

void PurchaseBonusTimer::OnEnable() {
    PurchaseBonusManager* manager = PurchaseBonusManager::Find();
    if (!manager || !manager->IsPurchaseBonusAvailable()) return;
    // A waiting countdown stays waiting: only a session start releases it.
    _finished = false;
    _initialAligned = false;
    UpdateTimer();
    Unsubscribe();
    subscribedManager_ = manager;
    manager->OnTimerTickAction.Add(this, &PurchaseBonusTimer::UpdateTimer);
    manager->OnSessionStartAction.Add(this, &PurchaseBonusTimer::OnSessionStart);
    manager->OnSessionEndAction.Add(this, &PurchaseBonusTimer::OnSessionEnd);
    languageSource_ = &platform::LocalizationManager::Instance();
    languageSource_->LanguageChanged().Add(this, &PurchaseBonusTimer::RefreshLocalizeText);
}

void PurchaseBonusTimer::OnDisable() {
    // The language listener goes even when the manager is already gone: the localization manager
    // outlives this countdown and would call a destroyed object.
    Unsubscribe();
    if (!PurchaseBonusManager::Find()) return;
    StopAlignment();
    StopLocalRollbackTicker();
}

void PurchaseBonusTimer::Unsubscribe() {
    if (PurchaseBonusManager* manager = subscribedManager_.Get()) {
        manager->OnTimerTickAction.Remove(this, &PurchaseBonusTimer::UpdateTimer);
        manager->OnSessionStartAction.Remove(this, &PurchaseBonusTimer::OnSessionStart);
        manager->OnSessionEndAction.Remove(this, &PurchaseBonusTimer::OnSessionEnd);
    }
    subscribedManager_.Reset();
    // The localization manager may have been replaced meanwhile; only the one listened to is told.
    if (languageSource_ && languageSource_ == &platform::LocalizationManager::Instance())
        languageSource_->LanguageChanged().Remove(this, &PurchaseBonusTimer::RefreshLocalizeText);
    languageSource_ = nullptr;
}

// ---------------------------------------------------------------- the tick

void PurchaseBonusTimer::UpdateTimer() {
    if (_waitForStartSession) return;
    PurchaseBonusManager* manager = PurchaseBonusManager::Find();
    if (!manager) return;

    if (PurchaseBonusService::IsValidLoginTime()) {
        StopLocalRollbackTicker();
        if (_finished) return;
        TimeSpan remaining;
        if (!manager->TryGetTimeRemainingForCurrentPack(remaining)) {
            SetFinishedState(PurchaseBonusEndReason::Expired);
            return;
        }
        UpdateDisplayedTime(remaining);
        return;
    }

    // The device clock is behind the last valid login: the manager has no remaining time to give,
    // so the countdown keeps a plausible one on screen; the local ticker stops once a start is recorded.
    const TimeSpan remaining = RollbackDisplayTime(
        PurchaseBonusService::GetStartShowTime(), TimeSpan::FromHours(manager->PackageLifetimeHours()),
        s_rollbackFallbackDisplayStartTime, [] {
            return PurchaseBonusManager::Find() && !PurchaseBonusService::IsValidLoginTime() &&
                   !IsRecorded(PurchaseBonusService::GetStartShowTime());
        });
    PrepareRollbackVisualState();
    UpdateDisplayedTime(remaining);
}

void PurchaseBonusTimer::UpdateDisplayedTime(TimeSpan remaining) {
    _baseRemainSec = remaining.TotalSeconds();
    // Rounded up, so the text never shows less than the true remaining time (10.3 s reads 00:11).
    const float seconds = static_cast<float>(_baseRemainSec);
    const int64_t whole = std::isfinite(seconds) ? std::max<int64_t>(0, static_cast<int64_t>(std::ceil(seconds))) : 0;
    SetText(TextFormatUtils::FormatTimerDefault(TimeSpan::FromSeconds(static_cast<double>(whole))));
    if (enableClockAnim && clockAnim && !_initialAligned) AlignClockAnimation();
}

void PurchaseBonusTimer::SetFinishedState(PurchaseBonusEndReason reason) {
    if (reason != PurchaseBonusEndReason::Expired || _finished) return;
    _finished = true;
    SetText(TMPLocalizeUtils::GetLocalizedString(LastChanceTerm));
    if (platform::Animator* animator = clockAnim.Get()) {
        animator->SetBool(IsFinishedHash(), true);
        animator->SetSpeed(0.f);
    }
    onFinishedTime.Invoke();
}

// ---------------------------------------------------------------- clock rollback

void PurchaseBonusTimer::PrepareRollbackVisualState() {
    if (!_finished) return;
    _finished = false;
    // The speed stays as the finished state left it; the next alignment sets it.
    if (platform::Animator* animator = clockAnim.Get()) animator->SetBool(IsFinishedHash(), false);
}

// ---------------------------------------------------------------- the clock icon

std::optional<float> PurchaseBonusTimer::NormalRunSpeed() const {
    if (_finished) return std::nullopt;
    return RunSpeed;
}

// ---------------------------------------------------------------- session handlers

void PurchaseBonusTimer::OnSessionEnd(PurchaseBonusEndReason reason) { SetFinishedState(reason); }

void PurchaseBonusTimer::OnSessionStart() {
    ForceForceResetTimer();
    _waitForStartSession = false;
    s_rollbackFallbackDisplayStartTime.reset();
    StopLocalRollbackTicker();
}

void PurchaseBonusTimer::ForceForceResetTimer() {
    PurchaseBonusManager* manager = PurchaseBonusManager::Find();
    if (!manager) return;
    SetText(LifetimeText(*manager));
    _waitForStartSession = true;
    _finished = false;
    s_rollbackFallbackDisplayStartTime.reset();
    StopLocalRollbackTicker();
}

void PurchaseBonusTimer::RefreshLocalizeText() {
    if (_finished) SetText(TMPLocalizeUtils::GetLocalizedString(LastChanceTerm));
}

std::string PurchaseBonusTimer::LifetimeText(const PurchaseBonusManager& manager) const {
    return TextFormatUtils::FormatTimerDefault(TimeSpan::FromHours(manager.PackageLifetimeHours()));
}

void PurchaseBonusTimer::SetText(const std::string& text) {
    if (platform::Text* label = timerText.Get()) label->SetText(text);
}
