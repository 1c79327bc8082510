/*
 * Shows the time left until the anniversary session ends and calls its listeners when it runs out.
 * ForceRefreshImmediate takes a snapshot, which pairs the remaining seconds with the engine's real
 * time at that moment; Tick then subtracts the real time that has passed and rewrites the text
 * when the whole second changes. Enabling the component and regaining focus take a new snapshot.
 * Whichever path finds no time left ends in Finish, which writes the finished text and runs the
 * listeners. Disabling stops the polling and the language subscription.
 */
#include "events/seasonal/anniversary/ui/AnniversaryTimerEvent.h"

#include <utility>

#include "events/CountdownClock.h"
#include "events/seasonal/anniversary/AnniversaryPayload.h"
#include "events/seasonal/anniversary/AnniversaryService.h"
#include "events/seasonal/anniversary/AnniversaryTimeProvider.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "framework/util/TextFormatUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiTemplate.h"

AnniversaryTimerEvent* AnniversaryTimerEvent::Build(platform::GameObject& parent) {
    platform::Text* text = UiTemplate::TextChild(parent, "TxtTimer", {0, 0}, {360, 70}, "");
    text->SetRaycastTarget(false);
    // Set before the countdown first shows: its enable handler reads the text.
    platform::GameObject& object = text->gameObject();
    const bool wasActive = object.activeSelf();
    object.SetActive(false);
    auto* timer = object.AddComponent<AnniversaryTimerEvent>();
    timer->txt = text;
    // For an object that was active, OnEnable can run from here with txt already set.
    object.SetActive(wasActive);
    return timer;
}

void AnniversaryTimerEvent::OnEnable() {
    // Once per enabling: a countdown that finished before counts again if a new end lies ahead.
    finished = false;
    // Subscribed before the refresh because the refresh can finish the countdown, and a listener
    // may then disable this object. OnDisable would find the subscription and remove it.
    ListenLanguage();
    ForceRefreshImmediate();
    // Checked after the refresh, since a listener may have hidden the countdown. Without a session
    // end, finished stays false and the routine still starts, so that it can look for one.
    if (!finished && isActiveAndEnabled()) tick_ = StartCoroutine(Tick());
}

void AnniversaryTimerEvent::OnDisable() {
    if (tick_.IsRunning()) StopCoroutine(tick_);
    tick_ = {};
    UnlistenLanguage();
}

void AnniversaryTimerEvent::OnApplicationFocus(bool focused) {
    if (focused) ForceRefreshImmediate();
}

// An end time below 1 counts as no end. The result may be zero or negative, which the caller takes
// as time up.
bool AnniversaryTimerEvent::ReadRemaining(double& remaining) {
    const auto payload = AnniversaryService::FindPayload();
    if (!payload || payload->endEventUnixTime < 1) return false;
    const platform::DateTime end = platform::DateTime::FromUnixTimeSeconds(payload->endEventUnixTime).ToLocalTime();
    remaining = (end - AnniversaryTimeProvider::Now()).TotalSeconds();
    return true;
}

// Without an end to count to, the text stays as it is and Tick tries again at its next poll.
void AnniversaryTimerEvent::ForceRefreshImmediate() {
    double remaining = 0;
    if (!ReadRemaining(remaining)) {
        hasSnapshot = false;
        return;
    }
    baseRemainSec = remaining;
    baseRealtime = platform::Time::realtimeSinceStartupAsDouble();
    hasSnapshot = true;
    if (remaining <= 0) {
        Finish();
        return;
    }
    finished = false;
    remainSec = CountdownClock::CeilSeconds(remaining);
    WriteRemain();
}

platform::Routine AnniversaryTimerEvent::Tick() {
    const platform::WaitForSecondsRealtime poll{TickSeconds};
    for (;;) {
        co_await poll;
        if (hasSnapshot && !finished) {
            // With 90 seconds left at real time 500, a poll at 512.3 finds 90 - 12.3 = 77.7 left.
            const double remaining = baseRemainSec - (platform::Time::realtimeSinceStartupAsDouble() - baseRealtime);
            if (remaining <= 0) {
                Finish();
                co_return;
            }
            const int32_t seconds = CountdownClock::CeilSeconds(remaining);
            // There are about five polls a second, so comparing whole seconds avoids writing the
            // same text again.
            if (seconds != remainSec) {
                remainSec = seconds;
                WriteRemain();
            }
        } else if (!hasSnapshot) {
            ForceRefreshImmediate();
            if (finished) co_return;
        }
    }
}

void AnniversaryTimerEvent::WriteRemain() {
    if (platform::Text* label = txt.Get()) {
        label->SetText(TextFormatUtils::FormatTimerDefault(platform::TimeSpan::FromSeconds(remainSec)));
        ++textWrites_;
    }
}

void AnniversaryTimerEvent::Finish() {
    if (finished) return;
    // Set before the listeners run, so a listener that refreshes the countdown and finds no time
    // left does not run them a second time.
    finished = true;
    if (platform::Text* label = txt.Get()) label->SetText(TMPLocalizeUtils::GetLocalizedString(FinishedTerm));
    // A listener may hide the countdown or add a listener of its own while it runs.
    std::function<void()> listeners = onFinishedTime;
    // Cleared before the call; clearing afterwards would drop a listener added during it.
    if (canResetCallback) onFinishedTime = nullptr;
    if (listeners) listeners();
}

// A running countdown rewrites its text as the seconds change; the finished text is written once
// and needs redoing here.
void AnniversaryTimerEvent::OnLanguageChanged() {
    if (!finished) return;
    if (platform::Text* label = txt.Get()) label->SetText(TMPLocalizeUtils::GetLocalizedString(FinishedTerm));
}

void AnniversaryTimerEvent::ListenLanguage() {
    // Removing any earlier subscription first keeps a repeated call from subscribing twice.
    UnlistenLanguage();
    languageSource_ = &platform::LocalizationManager::Instance();
    languageSource_->LanguageChanged().Add(this, &AnniversaryTimerEvent::OnLanguageChanged);
}

void AnniversaryTimerEvent::UnlistenLanguage() {
    // The manager may have been replaced meanwhile; only the one listened to is told.
    if (languageSource_ != nullptr && languageSource_ == &platform::LocalizationManager::Instance())
        languageSource_->LanguageChanged().Remove(this, &AnniversaryTimerEvent::OnLanguageChanged);
    languageSource_ = nullptr;
}
