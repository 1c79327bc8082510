/*
 * Reads an offer's remaining seconds once, pairs them with a real-time stamp and derives later
 * values by subtraction instead of reading the payload again. OnEnable refreshes first and then
 * starts the polling coroutine; both the refresh and the poll can end in Finish. The finished flag
 * keeps the poll idle and decides whether a language change rewrites the label.
 */
#include "events/SimpleTimerEvent.h"

#include "events/CountdownClock.h"
#include "player_data/cloud/EventIds.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "framework/util/TextFormatUtils.h"
#include "platform/engine/Time.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/time/TimeSpan.h"
#include "platform/ui/Text.h"

void SimpleTimerEvent::OnEnable() {
    isEnabled = true;
    languageSource_ = &platform::LocalizationManager::Instance();
    languageSource_->LanguageChanged().Add(this, &SimpleTimerEvent::OnLanguageChanged);
    // isEnabled is already true here, so a payload that has run out raises its listeners at once.
    // One of them may disable the widget, hence the active check before the coroutine starts.
    ForceRefreshImmediate();
    if (uiTick.IsRunning()) StopCoroutine(uiTick);
    if (isActiveAndEnabled()) uiTick = StartCoroutine(CoUITick());
}

void SimpleTimerEvent::OnDisable() {
    isEnabled = false;
    if (uiTick.IsRunning()) StopCoroutine(uiTick);
    uiTick = {};
    // The stored pointer is compared before it is used, so a manager replaced since OnEnable is
    // not dereferenced.
    if (languageSource_ != nullptr && languageSource_ == &platform::LocalizationManager::Instance())
        languageSource_->LanguageChanged().Remove(this, &SimpleTimerEvent::OnLanguageChanged);
    languageSource_ = nullptr;
}

void SimpleTimerEvent::OnApplicationFocus(bool focused) {
    if (focused && isEnabled) ForceRefreshImmediate();
}

void SimpleTimerEvent::ForceRefreshImmediate() {
    const auto remain =
        CountdownSources::PayloadRemainSeconds(eventId, payloadType, CountdownSources::SimpleTimerRows, this);
    // No answer from the payload sources leaves the text and the earlier base values as they were.
    if (!remain) return;
    baseRemainSec = *remain;
    baseRealtime = platform::Time::realtimeSinceStartupAsDouble();
    if (baseRemainSec <= 0) {
        Finish();
        return;
    }
    finished = false;
    remainSec = CountdownClock::CeilSeconds(baseRemainSec);
    WriteText(TextFormatUtils::FormatTimerDefault(platform::TimeSpan::FromSeconds(remainSec)));
}

void SimpleTimerEvent::Finish() {
    finished = true;
    WriteText(FinishedText());
    if (!isEnabled) return;
    // Invoking a copy lets a listener change onFinishedTime during the call. Clearing comes before
    // the call, so a handler that a listener adds is kept for the next finish.
    const platform::Event<> listeners = onFinishedTime;
    if (canResetCallback) onFinishedTime.Clear();
    listeners.Invoke();
}

std::string SimpleTimerEvent::FinishedText() const {
    return TMPLocalizeUtils::GetLocalizedString(eventId == EventIds::StarterPackIap ? "LAST_CHANCE"
                                                                                   : CountdownClock::FinishedTerm);
}

void SimpleTimerEvent::WriteText(const std::string& text) {
    if (auto* label = txt.Get()) {
        label->SetText(text);
        ++textWrites;
    }
}

void SimpleTimerEvent::OnLanguageChanged() {
    if (finished) WriteText(FinishedText());
}

platform::Routine SimpleTimerEvent::CoUITick() {
    const platform::WaitForSecondsRealtime poll{TickSeconds};
    for (;;) {
        if (!finished) {
            // With 90 s read at clock 1000, clock 1030.5 leaves 59.5.
            const double remaining = baseRemainSec - (platform::Time::realtimeSinceStartupAsDouble() - baseRealtime);
            if (remaining <= 0) {
                Finish();
                co_return;
            }
            const int32_t seconds = CountdownClock::CeilSeconds(remaining);
            if (seconds != remainSec) {
                remainSec = seconds;
                WriteText(TextFormatUtils::FormatTimerDefault(platform::TimeSpan::FromSeconds(remainSec)));
            }
        }
        co_await poll;
    }
}
