/*
 * Turns the stored UTC end into seconds left plus a real-time stamp, the base values of the
 * inherited countdown. Enable, focus, a new end time and a forced refresh share ApplySnapshot,
 * which either finishes the display or restarts it.
 */
#include "events/TimerCustom.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/time/TimeSpan.h"

void TimerCustom::SetEndTime(platform::DateTime endUtc) {
    _endTime = endUtc;
    if (gameObject().activeInHierarchy()) ApplySnapshot();
}

void TimerCustom::ForceRefreshImmediate() {
    ApplySnapshot();
}

void TimerCustom::OnEnable() {
    initialAligned = false;
    initialFracDelay = 0;
    ApplySnapshot();
    PlayAgainCoUITick();
    ListenLanguage();
}

void TimerCustom::OnDisable() {
    StopTick();
    StopClockAlign();
    UnlistenLanguage();
}

void TimerCustom::OnApplicationFocus(bool focused) {
    if (focused) ApplySnapshot();
}

void TimerCustom::ApplySnapshot() {
    baseRemainSec = (_endTime - platform::DateTime::UtcNow()).TotalSeconds();
    baseRealtime = platform::Time::realtimeSinceStartupAsDouble();
    finished = baseRemainSec <= 0;
    // Ends an alignment begun for the previous snapshot before either branch runs, so it cannot
    // carry on beside the new one.
    StopClockAlign();
    hasSnapshot = true;
    if (finished) {
        WriteText(FinishedText());
        RaiseFinished();
        SetClockFinished(false);
        return;
    }
    remainSec = CeilSeconds(baseRemainSec);
    WriteRemainText();
    StartClockAlignment();
}
