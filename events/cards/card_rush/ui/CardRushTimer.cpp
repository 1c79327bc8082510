/*
 * Shows a session's remaining time and keeps a clock icon in step with it. OnEnable subscribes to
 * the manager chosen by eventId and updates at once; each later tick asks that variant's manager
 * again for the time left, so no local countdown can drift. The first update also aligns the icon.
 * When no time is left or the session ends, HandleFinished latches _finished, which blocks further
 * updates until the next enabling.
 */
#include "events/cards/card_rush/ui/CardRushTimer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "events/cards/card_rush/CardRushBirthdayManager.h"
#include "events/cards/card_rush/CardRushManager.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "framework/util/TextFormatUtils.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiTemplate.h"

using platform::TimeSpan;

bool CardRushTimerFormatter::TryFormat(TimeSpan timeRemaining, std::string& text) {
    const double seconds = timeRemaining.TotalSeconds();
    // Written as a negated comparison so that NaN also counts as no time left, along with zero and
    // negative values.
    if (!(seconds > 0)) {
        text.clear();
        return false;
    }
    // Rounded up, so the text never shows less than the time truly left (0.4 s reads 00:01).
    const double whole = std::max(0.0, std::ceil(seconds));
    text = TextFormatUtils::FormatTimerDefault(TimeSpan::FromSeconds(whole));
    return true;
}

namespace {

// Built once and shared by the countdowns that Build creates. The state's length of one second
// matters: FastAlign derives its playback speed from it.
std::shared_ptr<const platform::RuntimeAnimatorController> ClockAnimation() {
    using D = platform::AnimatorControllerDescription;
    static const auto controller = [] {
        D d;
        d.name = "CardRushClock";
        d.parameters = {D::Parameter(CardRushTimer::IsFinishedParameter, platform::AnimatorControllerParameterType::Bool)};
        d.layers = {D::Layer({D::State::WithLength(CardRushTimer::ClockStateName, 1.f, true)})};
        return platform::RuntimeAnimatorController::Create(d);
    }();
    return controller;
}

}  // namespace

// The parameter name is hashed once, on first use, and the result reused.
int32_t CardRushTimer::IsFinishedHash() {
    static const int32_t hash = platform::Animator::StringToHash(IsFinishedParameter);
    return hash;
}

CardRushTimer* CardRushTimer::Build(platform::GameObject& parent, const std::string& eventId,
                                    platform::Vector2 position, platform::Vector2 size) {
    platform::GameObject* root = UiTemplate::Child(parent, "Timer", position, size);
    // Inactive while it is put together, so the countdown wakes with its text, clock and id in place.
    root->SetActive(false);
    // Text and clock scale with the given size: for 360 by 70 the text sits at x 36 and is 288
    // wide, and the clock is a 70 square at x -162.
    platform::Text* text = UiTemplate::TextChild(*root, "TxtTime", {size.x * 0.1f, 0}, {size.x * 0.8f, size.y}, "");
    text->SetRaycastTarget(false);
    platform::GameObject* clock = UiTemplate::Child(*root, "Clock", {-size.x * 0.45f, 0}, {size.y, size.y});
    clock->AddComponent<platform::Animator>()->SetRuntimeAnimatorController(ClockAnimation());
    auto* timer = root->AddComponent<CardRushTimer>();
    timer->eventId = eventId;
    timer->timerText = text;
    root->SetActive(true);
    return timer;
}

// ---------------------------------------------------------------- lifecycle

void CardRushTimer::Awake() {
    // Fills only what the template left unset, searching inactive children too. Build sets the
    // text but not clockAnim, so the icon it creates is found here.
    if (!timerText) timerText = GetComponentInChildren<platform::Text>(true);
    if (enableClockAnim && !clockAnim) clockAnim = GetComponentInChildren<platform::Animator>(true);
    if (!clockAnim) enableClockAnim = false;
}

void CardRushTimer::OnEnable() {
    // Cleared before the closing UpdateTimer call, which would return early on a leftover
    // _finished. Clearing _initialAligned makes the icon line up afresh after each enabling.
    _finished = false;
    _initialAligned = false;
    _initialFracDelay = 0.f;
    // Drops subscriptions still held, so that a repeated enabling cannot register the same
    // handlers twice.
    Unsubscribe();
    if (IsBirthday()) {
        if (CardRushBirthdayManager* manager = CardRushBirthdayManager::Find()) {
            subscribedBirthday_ = manager;
            manager->OnTimerTickAction.Add(this, &CardRushTimer::UpdateTimer);
            manager->OnSessionEndAction.Add(this, &CardRushTimer::HandleFinished);
        }
    } else if (CardRushManager* manager = CardRushManager::Find()) {
        subscribedNormal_ = manager;
        manager->OnTimerTickAction.Add(this, &CardRushTimer::UpdateTimer);
        manager->OnSessionEndAction.Add(this, &CardRushTimer::HandleFinished);
    }
    languageSource_ = &platform::LocalizationManager::Instance();
    languageSource_->LanguageChanged().Add(this, &CardRushTimer::RefreshLocalizeText);
    // Shows the time without waiting for the next tick. With no manager found, this call goes
    // straight to the finished state.
    UpdateTimer();
}

void CardRushTimer::OnDisable() {
    Unsubscribe();
    // Ends a pending alignment so it cannot start the normal run on a disabled countdown.
    StopAlignment();
}

void CardRushTimer::OnApplicationFocus(bool focused) {
    // Refreshes on return to the application, since the shown time may be old by then.
    if (focused) UpdateTimer();
}

// Works from the stored references, not from eventId, so handlers come off the managers they were
// added to even if eventId has changed. A reference that no longer resolves is skipped, and
// calling this with nothing subscribed does nothing.
void CardRushTimer::Unsubscribe() {
    if (CardRushManager* manager = subscribedNormal_.Get()) {
        manager->OnTimerTickAction.Remove(this, &CardRushTimer::UpdateTimer);
        manager->OnSessionEndAction.Remove(this, &CardRushTimer::HandleFinished);
    }
    if (CardRushBirthdayManager* manager = subscribedBirthday_.Get()) {
        manager->OnTimerTickAction.Remove(this, &CardRushTimer::UpdateTimer);
        manager->OnSessionEndAction.Remove(this, &CardRushTimer::HandleFinished);
    }
    subscribedNormal_.Reset();
    subscribedBirthday_.Reset();
    // The localization manager may have been replaced meanwhile; only the one listened to is told.
    if (languageSource_ && languageSource_ == &platform::LocalizationManager::Instance())
        languageSource_->LanguageChanged().Remove(this, &CardRushTimer::RefreshLocalizeText);
    languageSource_ = nullptr;
}

// ---------------------------------------------------------------- the tick

bool CardRushTimer::TryGetTimeRemaining(TimeSpan& remaining) const {
    if (IsBirthday()) {
        CardRushBirthdayManager* manager = CardRushBirthdayManager::Find();
        return manager && manager->TryGetTimeRemaining(remaining);
    }
    CardRushManager* manager = CardRushManager::Find();
    return manager && manager->TryGetTimeRemaining(remaining);
}

// Runs on enabling, on each manager tick and on regained focus. A failed query counts as the end
// of the session, whether the manager is missing or has no time to give.
void CardRushTimer::UpdateTimer() {
    if (_finished) return;
    TimeSpan remaining;
    if (!TryGetTimeRemaining(remaining)) {
        HandleFinished();
        return;
    }
    _baseRemainSec = remaining.TotalSeconds();
    UpdateDisplayedTime();
}

void CardRushTimer::UpdateDisplayedTime() {
    std::string text;
    if (CardRushTimerFormatter::TryFormat(TimeSpan::FromSeconds(_baseRemainSec), text)) SetText(text);
    // Until the normal run starts, every update aligns again from the fresh remainder; afterwards
    // ticks change only the text.
    if (ClockOn() && !_initialAligned) AlignClockAnimation();
}

// Reached from the session-end event or from an update that finds no time, possibly both; the
// first one wins.
void CardRushTimer::HandleFinished() {
    if (_finished) return;
    // Set before the listeners run, so one that calls back into UpdateTimer or HandleFinished
    // returns at once and the event is not raised twice.
    _finished = true;
    StopAlignment();
    SetText(TMPLocalizeUtils::GetLocalizedString(FinishedTerm));
    onFinishedTime.Invoke();
    // With canResetCallback on, listeners serve a single finish and must be added again for a
    // later one.
    if (canResetCallback) onFinishedTime.Clear();
    if (platform::Animator* animator = ClockOn() ? clockAnim.Get() : nullptr) {
        animator->SetBool(IsFinishedHash(), true);
        // Speed zero freezes the icon; StartNormalRun sets it running again after a new enabling.
        animator->SetSpeed(0.f);
    }
}

// Only the finished text depends on the language here, so a running countdown is left alone.
void CardRushTimer::RefreshLocalizeText() {
    if (_finished) SetText(TMPLocalizeUtils::GetLocalizedString(FinishedTerm));
}

void CardRushTimer::SetText(const std::string& text) {
    if (platform::Text* label = timerText.Get()) label->SetText(text);
}

// ---------------------------------------------------------------- the clock icon

bool CardRushTimer::ClockOn() const { return enableClockAnim && clockAnim.Get() != nullptr; }

void CardRushTimer::StopAlignment() {
    if (_clockAlign) StopCoroutine(_clockAlign);
    _clockAlign = {};
}

void CardRushTimer::AlignClockAnimation() {
    StopAlignment();
    // The part of a second before the next whole one: 12.25 s left gives 0.25 and a short
    // alignment, while exactly 12 s gives 0 and the normal run starts immediately.
    const double frac = _baseRemainSec - std::floor(_baseRemainSec);
    _initialFracDelay = frac > 0 ? static_cast<float>(frac) : 0.f;
    // A routine needs an active host: an inactive countdown starts its normal run at once.
    if (_initialFracDelay > 0.f && isActiveAndEnabled()) {
        _clockAlign = StartCoroutine(FastAlign(_initialFracDelay));
        return;
    }
    StartNormalRun();
}

platform::Routine CardRushTimer::FastAlign(float frac) {
    // One quick cycle that ends exactly when the countdown reaches a whole second.
    if (platform::Animator* animator = clockAnim.Get()) {
        animator->SetBool(IsFinishedHash(), false);
        // The state lasts one second at speed 1, so 0.25 s to fill needs speed 4. The caller
        // starts this routine only for a fraction above zero, which keeps the division valid.
        animator->SetSpeed(1.f / frac);
        animator->Play(ClockStateName, 0, 0.f);
    }
    co_await platform::WaitForSecondsRealtime{frac};
    // The handle is emptied before the normal run, so IsAligning no longer reports this routine.
    _clockAlign = {};
    StartNormalRun();
}

void CardRushTimer::StartNormalRun() {
    // Checked again because the countdown may have finished or lost its animator since alignment
    // began.
    if (!_finished && ClockOn()) {
        platform::Animator* animator = clockAnim.Get();
        animator->SetSpeed(RunSpeed);
        // Starts a quarter of the way into the cycle, as Play takes a normalized time.
        animator->Play(ClockStateName, 0, 0.25f);
    }
    // Set even if the icon could not be played, so later ticks do not begin another alignment.
    _initialAligned = true;
}
