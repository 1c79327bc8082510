#include "shop/deals/anniversary/ui/Anniversary1Plus2Timer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "framework/util/TMPLocalizeUtils.h"
#include "framework/util/TextFormatUtils.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/Text.h"
#include "shop/deals/anniversary/Anniversary1Plus2Manager.h"
#include "shop/deals/anniversary/Anniversary1Plus2Service.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;

TimeSpan Lifetime(const Anniversary1Plus2Manager* manager) {
    return TimeSpan::FromHours(manager ? manager->PackageLifetimeHours() : 0);
}

std::shared_ptr<const platform::RuntimeAnimatorController> ClockAnimation() {
    using D = platform::AnimatorControllerDescription;
    static const auto controller = [] {
        D d;
        d.name = "Anniversary1Plus2Clock";
        d.parameters = {D::Parameter(Anniversary1Plus2Timer::IsFinishedParameter,
                                     platform::AnimatorControllerParameterType::Bool)};
        d.layers = {D::Layer({D::State::WithLength(Anniversary1Plus2Timer::ClockStateName, 1.f, true)})};
        return platform::RuntimeAnimatorController::Create(d);
    }();
    return controller;
}

}  // namespace

Anniversary1Plus2Timer* Anniversary1Plus2Timer::Build(platform::GameObject& parent, platform::Vector2 position,
                                                      platform::Vector2 size) {
    platform::GameObject* root = UiTemplate::Child(parent, "Timer", position, size);
    // Inactive while it is put together, so the countdown wakes with its text and clock in place.
    root->SetActive(false);
    platform::Text* text = UiTemplate::TextChild(*root, "TxtTime", {size.x * 0.1f, 0}, {size.x * 0.8f, size.y}, "");
    text->SetRaycastTarget(false);
    platform::GameObject* clock = UiTemplate::Child(*root, "Clock", {-size.x * 0.45f, 0}, {size.y, size.y});
    clock->AddComponent<platform::Animator>()->SetRuntimeAnimatorController(ClockAnimation());
    auto* timer = root->AddComponent<Anniversary1Plus2Timer>();
    root->SetActive(true);
    return timer;
}

// ---------------------------------------------------------------- lifecycle

void Anniversary1Plus2Timer::Awake() {
    if (!timerText) timerText = GetComponentInChildren<platform::Text>(true);
    DealCountdownClock::Awake();
}

void Anniversary1Plus2Timer::OnEnable() {
    Anniversary1Plus2Manager* manager = Anniversary1Plus2Manager::Find();
    if (!manager) return;
    _finished = false;
    _pausedByClockRollback = false;
    _initialAligned = false;
    _initialFracDelay = 0.f;
    UpdateTimer();
    Unsubscribe();
    subscribedManager_ = manager;
    manager->OnTimerTickAction.Add(this, &Anniversary1Plus2Timer::UpdateTimer);
    manager->OnSessionStartAction.Add(this, &Anniversary1Plus2Timer::OnSessionStart);
    manager->OnSessionEndAction.Add(this, &Anniversary1Plus2Timer::OnSessionEnd);
    languageSource_ = &platform::LocalizationManager::Instance();
    languageSource_->LanguageChanged().Add(this, &Anniversary1Plus2Timer::RefreshLocalizeText);
}

void Anniversary1Plus2Timer::OnDisable() {
    // Everything goes even when the manager is already gone: the localization manager outlives this
    // countdown and would otherwise call a destroyed object.
    Unsubscribe();
    StopAlignment();
    StopLocalRollbackTicker();
}

void Anniversary1Plus2Timer::Unsubscribe() {
    if (Anniversary1Plus2Manager* manager = subscribedManager_.Get()) {
        manager->OnTimerTickAction.Remove(this, &Anniversary1Plus2Timer::UpdateTimer);
        manager->OnSessionStartAction.Remove(this, &Anniversary1Plus2Timer::OnSessionStart);
        manager->OnSessionEndAction.Remove(this, &Anniversary1Plus2Timer::OnSessionEnd);
    }
    subscribedManager_.Reset();
    // The localization manager may have been replaced meanwhile; only the one listened to is told.
    if (languageSource_ && languageSource_ == &platform::LocalizationManager::Instance())
        languageSource_->LanguageChanged().Remove(this, &Anniversary1Plus2Timer::RefreshLocalizeText);
    languageSource_ = nullptr;
}

// ---------------------------------------------------------------- the tick

void Anniversary1Plus2Timer::UpdateTimer() {
    if (_waitForStartSession || !timerText) return;
    Anniversary1Plus2Manager* manager = Anniversary1Plus2Manager::Find();
    if (!manager) return;

    if (Anniversary1Plus2Service::IsValidLoginTime()) {
        StopLocalRollbackTicker();
        if (_finished) return;
        ResumePausedAnimation();
        TimeSpan remaining;
        if (!manager->TryGetTimeRemainingForCurrentPack(remaining)) {
            SetFinishedState(Anniversary1Plus2EndReason::Expired);
            return;
        }
        UpdateDisplayedTime(remaining);
        return;
    }

    // The device clock is behind the last valid login: the manager has no remaining time to give,
    // so the countdown keeps a plausible one on screen; the local ticker stops once a start is recorded.
    const TimeSpan remaining = RollbackDisplayTime(
        Anniversary1Plus2Service::GetStartShowTime(), Lifetime(manager), s_rollbackFallbackDisplayStartTime, [] {
            return Anniversary1Plus2Manager::Find() && !Anniversary1Plus2Service::IsValidLoginTime() &&
                   !IsRecorded(Anniversary1Plus2Service::GetStartShowTime());
        });
    PrepareRollbackVisualState();
    ResumePausedAnimation();
    UpdateDisplayedTime(remaining);
}

void Anniversary1Plus2Timer::UpdateDisplayedTime(TimeSpan remaining) {
    _baseRemainSec = remaining.TotalSeconds();
    // Rounded up, so the text never shows less than the true remaining time (10.3 s reads 00:11).
    const int64_t whole =
        std::isfinite(_baseRemainSec) ? std::max<int64_t>(0, static_cast<int64_t>(std::ceil(_baseRemainSec))) : 0;
    SetText(TextFormatUtils::FormatTimerDefault(TimeSpan::FromSeconds(static_cast<double>(whole))));
    if (enableClockAnim && clockAnim && !_initialAligned) AlignClockAnimation();
}

void Anniversary1Plus2Timer::SetFinishedState(Anniversary1Plus2EndReason reason) {
    switch (reason) {
        case Anniversary1Plus2EndReason::Expired:
            if (_finished || !timerText) return;
            _finished = true;
            _pausedByClockRollback = false;
            SetText(TMPLocalizeUtils::GetLocalizedString(FinishedTerm));
            if (platform::Animator* animator = clockAnim.Get()) {
                animator->SetBool(IsFinishedHash(), true);
                animator->SetSpeed(0.f);
            }
            onFinishedTime.Invoke();
            return;
        case Anniversary1Plus2EndReason::InvalidClockRollback:
            // The clock stops, the text keeps counting.
            _pausedByClockRollback = true;
            if (platform::Animator* animator = clockAnim.Get()) animator->SetSpeed(0.f);
            return;
        default:
            return;
    }
}

void Anniversary1Plus2Timer::ResumePausedAnimation() {
    if (!_pausedByClockRollback) return;
    _pausedByClockRollback = false;
    if (platform::Animator* animator = clockAnim.Get())
        if (enableClockAnim) animator->SetSpeed(RunSpeed);
}

// ---------------------------------------------------------------- clock rollback

void Anniversary1Plus2Timer::PrepareRollbackVisualState() {
    // A rolled-back clock tells nothing about expiry, so a finished look goes back to counting.
    _finished = false;
    if (platform::Animator* animator = clockAnim.Get()) animator->SetBool(IsFinishedHash(), false);
}

// ---------------------------------------------------------------- the clock icon

std::optional<float> Anniversary1Plus2Timer::NormalRunSpeed() const {
    if (_finished) return std::nullopt;
    return _pausedByClockRollback ? 0.f : RunSpeed;
}

// ---------------------------------------------------------------- session handlers

void Anniversary1Plus2Timer::OnSessionEnd(Anniversary1Plus2EndReason reason) { SetFinishedState(reason); }

void Anniversary1Plus2Timer::OnSessionStart() {
    // Held while the start is handled, so a tick raised meanwhile cannot overwrite the full lifetime.
    _waitForStartSession = true;
    SetText(TextFormatUtils::FormatTimerDefault(Lifetime(Anniversary1Plus2Manager::Find())));
    // A countdown that showed an earlier session's expiry runs its clock again: without this the
    // icon would stay stopped in its finished pose for the whole new session.
    if (_finished) {
        if (platform::Animator* animator = clockAnim.Get()) animator->SetBool(IsFinishedHash(), false);
        _initialAligned = false;
    }
    _finished = false;
    _pausedByClockRollback = false;
    s_rollbackFallbackDisplayStartTime.reset();
    StopLocalRollbackTicker();
    _waitForStartSession = false;
}

void Anniversary1Plus2Timer::RefreshLocalizeText() {
    if (_finished) SetText(TMPLocalizeUtils::GetLocalizedString(FinishedTerm));
}

void Anniversary1Plus2Timer::SetText(const std::string& text) {
    if (platform::Text* label = timerText.Get()) label->SetText(text);
}
