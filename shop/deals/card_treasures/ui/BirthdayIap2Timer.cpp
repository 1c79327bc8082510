/*
 * Keeps the countdown label and its clock icon in step with the offer window. Manager ticks,
 * binding and explicit refreshes all go through UpdateTimer, which chooses between time left, the
 * finished text and an empty label. Three flags steer it: waiting for a session start freezes
 * everything, finished holds the expiry text, and paused by rollback keeps the icon still.
 * OnEnable subscribes and OnDisable undoes it, using the manager and language source remembered at
 * subscription.
 */
#include "shop/deals/card_treasures/ui/BirthdayIap2Timer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "framework/util/TMPLocalizeUtils.h"
#include "framework/util/TextFormatUtils.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/Text.h"
#include "shop/deals/card_treasures/BirthdayIap2Manager.h"
#include "shop/deals/card_treasures/BirthdayIap2Service.h"

using platform::TimeSpan;

// ---------------------------------------------------------------- lifecycle

void BirthdayIap2Timer::OnEnable() {
    BirthdayIap2Manager* manager = BirthdayIap2Manager::Find();
    // With no offer available nothing is subscribed and the flags keep their values; the component
    // has to be enabled again to start following the manager.
    if (!manager || !manager->IsBirthdayIap2Available()) return;
    // Cleared before UpdateTimer, which returns early on a finished countdown. The wait for a
    // session start is deliberately not among the flags reset here, so a waiting countdown stays
    // waiting.
    _finished = false;
    _pausedByClockRollback = false;
    _initialAligned = false;
    UpdateTimer();
    // Drops any earlier subscription, so enabling twice in a row does not leave each handler
    // registered twice.
    Unsubscribe();
    subscribedManager_ = manager;
    manager->OnTimerTickAction.Add(this, &BirthdayIap2Timer::UpdateTimer);
    manager->OnSessionStartAction.Add(this, &BirthdayIap2Timer::OnSessionStart);
    manager->OnSessionEndAction.Add(this, &BirthdayIap2Timer::OnSessionEnd);
    languageSource_ = &platform::LocalizationManager::Instance();
    languageSource_->LanguageChanged().Add(this, &BirthdayIap2Timer::RefreshLocalizeText);
}

void BirthdayIap2Timer::OnDisable() {
    Unsubscribe();
    StopAlignment();
}

void BirthdayIap2Timer::Unsubscribe() {
    // Uses the remembered manager rather than looking one up, so the handlers come off the object
    // they were added to. Calling this again has no effect, as both sources are cleared at the
    // end.
    if (BirthdayIap2Manager* manager = subscribedManager_.Get()) {
        manager->OnTimerTickAction.Remove(this, &BirthdayIap2Timer::UpdateTimer);
        manager->OnSessionStartAction.Remove(this, &BirthdayIap2Timer::OnSessionStart);
        manager->OnSessionEndAction.Remove(this, &BirthdayIap2Timer::OnSessionEnd);
    }
    subscribedManager_.Reset();
    // The localization manager outlives this countdown; only the one listened to is told.
    if (languageSource_ && languageSource_ == &platform::LocalizationManager::Instance())
        languageSource_->LanguageChanged().Remove(this, &BirthdayIap2Timer::RefreshLocalizeText);
    languageSource_ = nullptr;
}

// ---------------------------------------------------------------- the tick

void BirthdayIap2Timer::UpdateTimer() {
    if (_waitForStartSession || !timerText) return;
    BirthdayIap2Manager* manager = BirthdayIap2Manager::Find();
    if (!manager) return;

    if (BirthdayIap2Service::IsValidLoginTime()) {
        // Expiry is sticky: later ticks leave the text alone until a reset, a rollback or a new
        // enable clears the flag.
        if (_finished) return;
        if (_pausedByClockRollback) {
            // Cleared before the time is shown, because UpdateDisplayedTime skips the clock
            // alignment while this flag is set.
            _pausedByClockRollback = false;
            SetClockSpeed(RunSpeed);
        }
        TimeSpan remaining;
        // No time left and an offer no longer kept on show gives an empty label without setting
        // the finished flag, so the next tick asks the manager again.
        if (manager->TryGetTimeRemaining(remaining))
            UpdateDisplayedTime(remaining);
        else if (manager->ShouldKeepOfferVisibleInCurrentHomeContext())
            SetFinishedState(BirthdayIap2EndReason::Expired);
        else
            SetText("");
        return;
    }

    // The device clock is behind: the window's own time left stays on screen, the clock stands still.
    TimeSpan remaining;
    const bool known = manager->TryGetLifecycleTimeRemaining(remaining);
    // Must precede UpdateDisplayedTime: it raises the rollback flag that keeps the clock from
    // being aligned and set turning.
    PrepareRollbackVisualState();
    if (known)
        UpdateDisplayedTime(remaining);
    else
        SetText("");
}

std::string BirthdayIap2Timer::FormatTimerText(double seconds) {
    // Rounded up, so the text never shows less than the true time left (10.3 s reads 00:11).
    const float value = static_cast<float>(seconds);
    // Infinity and NaN become 0, since converting them to an integer is undefined, and negative
    // values are clamped to 0. Narrowing to float first swallows tiny excesses: 10.0000001 becomes
    // 10 and reads 00:10, not 00:11.
    const int64_t whole = std::isfinite(value) ? std::max<int64_t>(0, static_cast<int64_t>(std::ceil(value))) : 0;
    return TextFormatUtils::FormatTimerDefault(TimeSpan::FromSeconds(static_cast<double>(whole)));
}

void BirthdayIap2Timer::UpdateDisplayedTime(TimeSpan remaining) {
    _baseRemainSec = remaining.TotalSeconds();
    SetText(FormatTimerText(_baseRemainSec));
    // A stopped clock (rolled back) is not aligned: it would start turning.
    if (enableClockAnim && clockAnim && !_pausedByClockRollback && !_initialAligned) AlignClockAnimation();
}

void BirthdayIap2Timer::SetFinishedState(BirthdayIap2EndReason reason) {
    // Other end reasons change nothing here. The finished flag is set before the event is raised,
    // so a listener that leads back here does not raise it a second time.
    if (reason != BirthdayIap2EndReason::Expired || _finished) return;
    _finished = true;
    _pausedByClockRollback = false;
    SetText(TMPLocalizeUtils::GetLocalizedString(FinishedTerm));
    StopAlignment();
    if (platform::Animator* animator = clockAnim.Get()) {
        // Drives the animator directly because SetClockSpeed ignores calls once the finished flag
        // is set.
        animator->SetBool(IsFinishedHash(), true);
        animator->SetSpeed(0.f);
    }
    if (!_suppressFinishedCallback) onFinishedTime.Invoke();
}

void BirthdayIap2Timer::PrepareRollbackVisualState() {
    // Forgets a shown expiry, so the first tick with a valid clock decides afresh between time
    // left and finished.
    _finished = false;
    _pausedByClockRollback = true;
    StopAlignment();
    if (platform::Animator* animator = clockAnim.Get()) {
        animator->SetBool(IsFinishedHash(), false);
        animator->SetSpeed(0.f);
    }
}

// ---------------------------------------------------------------- reset and reconciliation

void BirthdayIap2Timer::ForceForceResetTimer() {
    BirthdayIap2Manager* manager = BirthdayIap2Manager::Find();
    if (!manager || !timerText) return;
    TimeSpan remaining;
    // Writes the text directly, because UpdateTimer returns at once while waiting. The label then
    // stands still until a session start, a resuming refresh, a reconciliation of an active offer
    // or ClearWaitForStartSession lifts the wait.
    SetText(manager->TryGetLifecycleTimeRemaining(remaining) ? TextFormatUtils::FormatTimerDefault(remaining) : "");
    _pausedByClockRollback = false;
    _finished = false;
    _waitForStartSession = true;
}

// When the restored offer is not active this is an ordinary refresh that keeps all flags.
// Otherwise every flag goes back to its starting value, the wait for a session start included, so
// the UpdateTimer call at the end really evaluates the offer.
void BirthdayIap2Timer::ReconcileVisualStateAfterRollback(bool restoredRuntimeActive) {
    if (!restoredRuntimeActive) {
        UpdateTimer();
        return;
    }
    StopAlignment();
    _baseRemainSec = 0;
    _waitForStartSession = false;
    _finished = false;
    _pausedByClockRollback = false;
    _initialAligned = false;
    if (enableClockAnim)
        if (platform::Animator* animator = clockAnim.Get()) {
            animator->SetBool(IsFinishedHash(), false);
            animator->SetSpeed(RunSpeed);
        }
    // The expiry this finds was already announced by the rebuild: shown, not raised again.
    struct Suppress {
        bool& flag;
        explicit Suppress(bool& f) : flag(f) { flag = true; }
        // Runs on every way out of the function, so a later expiry raises onFinishedTime again.
        ~Suppress() { flag = false; }
    } suppress(_suppressFinishedCallback);
    UpdateTimer();
}

void BirthdayIap2Timer::RefreshNow(bool resumeWaitingForStartSession) {
    // Without the resume argument a waiting countdown stays frozen, and the call below returns at
    // once.
    if (resumeWaitingForStartSession) _waitForStartSession = false;
    UpdateTimer();
}

void BirthdayIap2Timer::Bind(platform::Text* text) {
    timerText = text;
    // Fills the new label immediately; ticks that came while no label was bound were ignored.
    UpdateTimer();
}

// ---------------------------------------------------------------- the clock icon

std::optional<float> BirthdayIap2Timer::NormalRunSpeed() const {
    if (_finished || _pausedByClockRollback) return std::nullopt;
    return RunSpeed;
}

void BirthdayIap2Timer::SetClockSpeed(float speed) {
    if (_finished) return;
    if (platform::Animator* animator = clockAnim.Get()) animator->SetSpeed(speed);
}

// ---------------------------------------------------------------- session handlers

void BirthdayIap2Timer::OnSessionStart() {
    ForceForceResetTimer();
    // Has to follow the reset, which itself sets the wait. The next tick then takes over from the
    // text the reset wrote.
    _waitForStartSession = false;
}

void BirthdayIap2Timer::OnSessionEnd(BirthdayIap2EndReason reason) { SetFinishedState(reason); }

void BirthdayIap2Timer::RefreshLocalizeText() {
    // The finished text is the only one here taken from a localized term, so a running countdown
    // needs no rewrite.
    if (_finished && timerText) SetText(TMPLocalizeUtils::GetLocalizedString(FinishedTerm));
}

void BirthdayIap2Timer::SetText(const std::string& text) {
    if (platform::Text* label = timerText.Get()) label->SetText(text);
}
