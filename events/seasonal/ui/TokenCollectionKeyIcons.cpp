/*
 * Draws the current key's picture and runs two countdowns, one for the double-key window and one
 * for the next cycle's start. The double-key timer and icon turn a change message into a pending
 * flag, applied at once if the component is ready for it, else by a later Update. When the timer's
 * routine runs out it raises OnTimerFinished, on which the icon asks the service again whether to
 * show. The cycle countdown polls at each fixed step and sends its bus event once per target
 * start.
 */
#include "events/seasonal/ui/TokenCollectionKeyIcons.h"

#include <string>

#include "events/EventBusMessages.h"
#include "events/EventCycleManager.h"
#include "events/seasonal/TokenCollectionService.h"
#include "framework/events/GameConst.h"
#include "framework/util/TextFormatUtils.h"
#include "gameplay/TempData.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/localization/LocalizedText.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// ---------------------------------------------------------------- key picture

void TokenCollectionKeyIcon::UpdateIcon() {
    platform::Image* image = icon.Get();
    if (!image) return;
    // Without key types (or a configuration) the picture is empty.
    TokenCollectionConfig* config = TokenCollectionConfig::Instance();
    image->SetSprite(config ? config->GetKeyIcon(TokenCollectionService::GetCurrentKeyId(), keyIconType) : "");
    // Comes after SetSprite, because the native size is that of the sprite just set.
    if (setNativeSize) image->SetNativeSize();
}

// ---------------------------------------------------------------- double-key countdown

void TokenCollectionDoubleKeyTimer::OnEnable() {
    GameConst::OnChangeDoubleKeyTime.Add(this, &TokenCollectionDoubleKeyTimer::HandleChangeDoubleKeyTime);
    // Changes made while the component was disabled were not heard, so each enable starts the
    // countdown afresh.
    QueueRestart();
}

void TokenCollectionDoubleKeyTimer::OnDisable() {
    GameConst::OnChangeDoubleKeyTime.Remove(this, &TokenCollectionDoubleKeyTimer::HandleChangeDoubleKeyTime);
    // OnEnable queues a restart of its own, so a pending one need not outlive the disable.
    _pendingRestart = false;
    StopTimer();
}

void TokenCollectionDoubleKeyTimer::HandleChangeDoubleKeyTime(ChangeDoubleKeyTimeArgs) { QueueRestart(); }

void TokenCollectionDoubleKeyTimer::QueueRestart() {
    _pendingRestart = true;
    TryApplyRestart();
}

void TokenCollectionDoubleKeyTimer::Update() { TryApplyRestart(); }

void TokenCollectionDoubleKeyTimer::TryApplyRestart() {
    // While the component is inactive the flag stays raised and Update tries again; several
    // requests in that time collapse into one restart.
    if (!_pendingRestart || !isActiveAndEnabled()) return;
    _pendingRestart = false;
    // The old routine ends first, so that two never write the text or raise OnTimerFinished side
    // by side.
    StopTimer();
    _tick = StartCoroutine(Tick());
}

void TokenCollectionDoubleKeyTimer::StopTimer() {
    if (_tick) StopCoroutine(_tick);
    _tick = {};
}

bool TokenCollectionDoubleKeyTimer::IsTicking() const { return _tick.IsRunning(); }

platform::Routine TokenCollectionDoubleKeyTimer::Tick() {
    platform::TimeSpan remaining;
    // The remaining time is asked anew on each pass instead of being counted down here, so a
    // window that was extended shows at the next pass and late wake-ups don't add up.
    while (TokenCollectionService::TryGetDoubleKeyRemainingTime(remaining)) {
        if (platform::Text* text = timerText.Get()) text->SetText(TextFormatUtils::FormatTimerDefault(remaining));
        co_await platform::WaitForSeconds{1.f};
    }
    // Also reached on the first pass when no window runs: the text then shows zero and
    // OnTimerFinished is still raised.
    if (platform::Text* text = timerText.Get()) text->SetText(TextFormatUtils::FormatTimerDefault(platform::TimeSpan()));
    // Its own handle is let go first: a listener that restarts the timer starts a fresh routine.
    _tick = {};
    OnTimerFinished.Invoke();
}

// ---------------------------------------------------------------- double-key icon

void TokenCollectionDoubleKeyIcon::Awake() { UpdateState(State::Hidden); }

void TokenCollectionDoubleKeyIcon::OnEnable() {
    GameConst::OnChangeDoubleKeyTime.Add(this, &TokenCollectionDoubleKeyIcon::HandleChangeDoubleKeyTime);
    if (TokenCollectionDoubleKeyTimer* countdown = timer.Get()) {
        countdown->OnTimerFinished.Add(this, &TokenCollectionDoubleKeyIcon::HandleTimerFinished);
        _subscribedTimer = countdown;
    }
    QueueRefresh();
}

void TokenCollectionDoubleKeyIcon::OnDisable() {
    GameConst::OnChangeDoubleKeyTime.Remove(this, &TokenCollectionDoubleKeyIcon::HandleChangeDoubleKeyTime);
    if (TokenCollectionDoubleKeyTimer* countdown = _subscribedTimer.Get())
        countdown->OnTimerFinished.Remove(this, &TokenCollectionDoubleKeyIcon::HandleTimerFinished);
    _subscribedTimer.Reset();
    _pendingRefresh = false;
}

void TokenCollectionDoubleKeyIcon::HandleChangeDoubleKeyTime(ChangeDoubleKeyTimeArgs) { QueueRefresh(); }

void TokenCollectionDoubleKeyIcon::QueueRefresh() {
    _pendingRefresh = true;
    CheckUpdate();
}

// Picks up a refresh that was held back, for instance one asked for during the reward
// presentation.
void TokenCollectionDoubleKeyIcon::Update() { CheckUpdate(); }

void TokenCollectionDoubleKeyIcon::CheckUpdate() {
    // The reward presentation shows a double-key reward: the icon waits until it is over.
    if (!_pendingRefresh || !isActiveAndEnabled() || TempData::IsPauseUpdateDoubleKeyUi) return;
    _pendingRefresh = false;
    UpdateState(TokenCollectionService::IsDoubleKeyActive() ? State::Visible : State::Hidden);
}

void TokenCollectionDoubleKeyIcon::UpdateState(State state) {
    // Checked before anything is written, so a bad value leaves both the state and the scale as
    // they were.
    if (state != State::Hidden && state != State::Visible)
        throw platform::ArgumentException("TokenCollectionDoubleKeyIcon: unknown state " +
                                          std::to_string(static_cast<int32_t>(state)));
    _currentState = state;
    // Shown by its scale: the object stays active, so its subscriptions stay in place.
    const float scale = state == State::Visible ? 1.f : 0.f;
    transform().SetLocalScale({scale, scale, scale});
}

// ---------------------------------------------------------------- next cycle's countdown

void TokenCollectionStartNewEventTimer::FixedUpdate() {
    const platform::DateTime now = platform::DateTime::Now();
    // Comes before the upcoming start is asked for: that may already be the following cycle, and
    // taking it as the target would clear the flag before the reached one was announced.
    if (TokenCollectionStartCountdownBranch::ShouldNotifyStartReached(currentCountdownTargetLocal, now,
                                                                      startReachedNotified)) {
        SetTime(platform::TimeSpan());
        NotifyStartReachedOnce();
        return;
    }
    // Stays zero without a cycle manager or an upcoming start; the last target is then kept.
    platform::TimeSpan remaining;
    platform::DateTime start;
    if (EventCycleManager* cycles = EventCycleManager::Instance();
        cycles && cycles->TryGetUpcomingCycleStart(EventId, start)) {
        if (!currentCountdownTargetLocal || *currentCountdownTargetLocal != start) {
            // A new start to count down to: announced again once reached.
            currentCountdownTargetLocal = start;
            startReachedNotified = false;
        }
        // With a start at 12:00:00, 11:59:30 gives 30 seconds; from 12:00:00 on the difference is
        // not taken, so the time never goes negative.
        if (now < start) remaining = start - now;
    }
    SetTime(remaining);
}

void TokenCollectionStartNewEventTimer::SetTime(platform::TimeSpan remaining) {
    std::string time = TextFormatUtils::FormatTimerDefault(remaining);
    // Asked at every fixed step: the text is written again only when the time it shows changes.
    if (platform::LocalizedText* localized = localizationParamsManager.get()) {
        platform::LocalizationParams& params = localized->AddParams();
        if (params.GetParameterValue("time") != time) params.SetParameterValue("time", std::move(time));
        return;
    }
    if (platform::Text* text = textDescription.Get(); text && text->text() != time) text->SetText(std::move(time));
}

void TokenCollectionStartNewEventTimer::NotifyStartReachedOnce() {
    if (startReachedNotified) return;
    // Raised before the send, so a listener that leads back here doesn't announce the same start
    // twice.
    startReachedNotified = true;
    platform::Bus::Send(TokenCollectionGraceDisplayFinishedEvent{EventId});
}
