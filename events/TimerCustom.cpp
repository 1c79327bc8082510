#include "events/TimerCustom.h"

#include <cmath>

#include "framework/util/TMPLocalizeUtils.h"
#include "framework/util/TextFormatUtils.h"
#include "platform/engine/Time.h"
#include "platform/time/TimeSpan.h"
#include "platform/ui/Text.h"

void TimerCustom::SetEndTime(platform::DateTime endUtc) {
    _endTime = endUtc;
    if (gameObject().activeInHierarchy()) ApplySnapshot();
}

void TimerCustom::ForceRefreshImmediate() {
    ApplySnapshot();
}

void TimerCustom::PlayAgainCoUITick() {
    if (!isActiveAndEnabled()) return;
    if (uiTick.IsRunning()) StopCoroutine(uiTick);
    uiTick = StartCoroutine(CoUITick());
}

void TimerCustom::OnEnable() {
    ApplySnapshot();
    PlayAgainCoUITick();
}

void TimerCustom::OnDisable() {
    if (uiTick.IsRunning()) StopCoroutine(uiTick);
    uiTick = {};
}

void TimerCustom::OnApplicationFocus(bool focused) {
    if (focused) ApplySnapshot();
}

void TimerCustom::ApplySnapshot() {
    baseRemainSec = (_endTime - platform::DateTime::UtcNow()).TotalSeconds();
    baseRealtime = platform::Time::realtimeSinceStartupAsDouble();
    hasSnapshot = true;
    if (baseRemainSec <= 0) {
        Finish();
        return;
    }
    finished = false;
    remainSec = static_cast<int64_t>(std::ceil(baseRemainSec));
    WriteText();
}

void TimerCustom::Finish() {
    finished = true;
    remainSec = 0;
    if (auto* text = txt.Get()) text->SetText(TMPLocalizeUtils::GetLocalizedString(FinishedTerm));
    // Raised from a copy: a listener may set a new end (and a new listener) while it runs.
    platform::Event<> listeners = onFinishedTime;
    if (canResetCallback) onFinishedTime.Clear();
    listeners.Invoke();
}

void TimerCustom::WriteText() {
    if (auto* text = txt.Get()) text->SetText(TextFormatUtils::FormatTimerDefault(platform::TimeSpan::FromSeconds(
                                    static_cast<double>(remainSec))));
}

platform::Routine TimerCustom::CoUITick() {
    for (;;) {
        if (hasSnapshot && !finished) {
            const double remaining =
                baseRemainSec - (platform::Time::realtimeSinceStartupAsDouble() - baseRealtime);
            if (remaining <= 0) {
                Finish();
            } else if (const auto seconds = static_cast<int64_t>(std::ceil(remaining)); seconds != remainSec) {
                remainSec = seconds;
                WriteText();
            }
        }
        co_await platform::WaitForSecondsRealtime{TickSeconds};
    }
}
