/*
 * Works out the time left from the snapshot on every poll instead of subtracting steps, so a late
 * poll adds no drift. Until hasSnapshot is set, the tick polls without writing.
 * StartClockAlignment has to come before PlayAgainCoUITick, because it sets the initialFracDelay
 * that the tick reads once, ahead of its loop.
 */
#include "events/CountdownClock.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/util/TMPLocalizeUtils.h"
#include "framework/util/TextFormatUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/time/TimeSpan.h"
#include "platform/ui/Text.h"

void CountdownClock::Awake() {
    // The clock icon usually sits on a child that the owner keeps hidden until the countdown shows.
    if (enableClockAnim && !clockAnim) clockAnim = GetComponentInChildren<platform::Animator>(true);
    if (!clockAnim) enableClockAnim = false;
}

void CountdownClock::PlayAgainCoUITick() {
    // An inactive or disabled widget returns before StopTick, so a tick it already has is left as
    // it was.
    if (!isActiveAndEnabled()) return;
    StopTick();
    uiTick = StartCoroutine(CoUITick());
}

void CountdownClock::StopTick() {
    if (uiTick.IsRunning()) StopCoroutine(uiTick);
    uiTick = {};
}

void CountdownClock::StopClockAlign() {
    if (clockAlign.IsRunning()) StopCoroutine(clockAlign);
    clockAlign = {};
}

std::string CountdownClock::TimeText(int32_t seconds) const {
    return TextFormatUtils::FormatTimerDefault(platform::TimeSpan::FromSeconds(static_cast<double>(seconds)));
}

int32_t CountdownClock::CeilSeconds(double seconds) {
    const double whole = std::ceil(seconds);
    if (!(whole > 0)) return 0;  // also NaN
    // The limit is checked before the cast, since converting a double outside the int32_t range is
    // undefined behaviour.
    if (whole >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(whole);
}

std::string CountdownClock::FinishedTermText(const char* term) {
    return TMPLocalizeUtils::GetLocalizedString(term);
}

void CountdownClock::WriteText(const std::string& text) {
    if (auto* label = txt.Get()) {
        label->SetText(text);
        ++textWrites;
    }
}

void CountdownClock::RaiseFinished() {
    const platform::Event<> listeners = onFinishedTime;
    // Clearing before the call keeps a listener that is added during it; clearing afterwards would
    // drop that one too.
    if (canResetCallback) onFinishedTime.Clear();
    listeners.Invoke();
}

void CountdownClock::SetClockFinished(bool stopSpeed) {
    if (!ClockAnimOn()) return;
    clockAnim->SetBool(IsFinishedHash, true);
    if (stopSpeed) clockAnim->SetSpeed(0);
}

platform::Routine CountdownClock::CoUITick() {
    // One wait object for the routine's life: the poll runs for every visible countdown.
    const platform::WaitForSecondsRealtime poll{TickSeconds};
    // Shifts the polls onto whole seconds: with 12.4 s left the first poll comes after about 0.4
    // s, near 12.0. The delay is zeroed before the wait, so a restarted tick does not wait again.
    if (!initialAligned && initialFracDelay > 0) {
        const platform::WaitForSecondsRealtime firstDelay{initialFracDelay};
        initialFracDelay = 0;
        co_await firstDelay;
    }
    for (;;) {
        if (hasSnapshot && !finished) {
            const double remaining = baseRemainSec - (platform::Time::realtimeSinceStartupAsDouble() - baseRealtime);
            if (remaining <= 0) {
                // Set before the event is raised, so listeners already see IsFinished() as true.
                finished = true;
                WriteText(FinishedText());
                RaiseFinished();
                SetClockFinished(true);
                co_return;
            }
            const int32_t seconds = CeilSeconds(remaining);
            // Several polls share one whole second: 11.8 and 11.6 both round up to 12, and only
            // the first of them writes.
            if (seconds != remainSec) {
                remainSec = seconds;
                WriteRemainText();
            }
        }
        co_await poll;
    }
}

void CountdownClock::StartClockAlignment() {
    if (!ClockAnimOn() || initialAligned) return;
    const auto frac = static_cast<float>(baseRemainSec - std::floor(baseRemainSec));
    initialFracDelay = std::max(frac, 0.0f);
    if (frac > 0) {
        clockAlign = StartCoroutine(CoFastAlign(frac));
    } else {
        NormalRun();
    }
}

platform::Routine CountdownClock::CoFastAlign(float frac) {
    // One quick turn of the clock over the fraction, so the normal run turns on whole seconds.
    clockAnim->SetBool(IsFinishedHash, false);
    clockAnim->Play(clockStateName, 0, 0.0f);
    // The shorter the fraction, the faster the turn: 0.4 s gives speed 2.5, which plays a
    // one-second state once in that time.
    clockAnim->SetSpeed(1.0f / frac);
    co_await platform::WaitForSecondsRealtime{frac};
    NormalRun();
}

void CountdownClock::NormalRun() {
    if (ClockAnimOn() && !finished) {
        clockAnim->Play(clockStateName, 0, 0.25f);
        clockAnim->SetSpeed(runSpeed);
    }
    // Set even when the animation is off or the countdown has finished. If StopClockAlign ends the
    // quick turn earlier, this stays false and the next StartClockAlignment aligns again.
    initialAligned = true;
}

void CountdownClock::ListenLanguage() {
    // Removing the old subscription first keeps a repeated call from registering the handler
    // twice.
    UnlistenLanguage();
    languageSource_ = &platform::LocalizationManager::Instance();
    languageSource_->LanguageChanged().Add(this, &CountdownClock::OnLanguageChanged);
}

void CountdownClock::UnlistenLanguage() {
    // The manager may have been replaced meanwhile; only the one listened to is told.
    if (languageSource_ != nullptr && languageSource_ == &platform::LocalizationManager::Instance())
        languageSource_->LanguageChanged().Remove(this, &CountdownClock::OnLanguageChanged);
    languageSource_ = nullptr;
}

void CountdownClock::OnLanguageChanged() {
    if (finished) WriteText(FinishedText());
}
