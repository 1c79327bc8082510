#include "framework/time/DayChangeService.h"

#include <exception>
#include <string>
#include <utility>

#include "framework/time/GameEvent.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/text/NumberFormat.h"
#include "platform/time/TimeSpan.h"

void DayChangeService::Awake() {
    if (instance_ && instance_.Get() != this) {
        platform::Object::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    // It must outlive every scene; only a root object can be kept.
    if (!transform().parent()) platform::Object::DontDestroyOnLoad(&gameObject());
}

void DayChangeService::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

void DayChangeService::Init() {
    _lastDate = platform::DateTime::Today();
    platform::Debug::Log("_lastDate = " + _lastDate.ToString());
    ScheduleMidnight();
    hasInit = true;
}

void DayChangeService::ScheduleMidnight() {
    const platform::DateTime now = platform::DateTime::Now();
    StopMidnightWait();
    // On the calendar's last day no midnight follows: no day change can come, and the rest of the
    // start-up goes on without one.
    if (now.Date() == platform::DateTime::MaxValue().Date()) {
        platform::Debug::LogError("DayChangeService: " + now.ToString("O") +
                                  " lies on the calendar's last day; no day change is scheduled");
        return;
    }
    const float seconds = static_cast<float>((now.Date().AddDays(1) - now).TotalSeconds());
    platform::Debug::Log("secondsUntilMidnight " + platform::ToString(seconds));
    platform::RoutineHandle started = StartCoroutine(WaitForMidnight(seconds));
    if (started.IsRunning()) midnightRoutine_ = started;
}

void DayChangeService::RestartMidnightSchedule() {
    StopMidnightWait();
    ScheduleMidnight();
}

void DayChangeService::StopMidnightWait() {
    if (midnightRoutine_) StopCoroutine(midnightRoutine_);
    midnightRoutine_ = {};
}

platform::Routine DayChangeService::WaitForMidnight(float seconds) {
    co_await platform::WaitForSecondsRealtime{seconds};
    // This routine ends here; the next wait is a new one, which must not stop this frame.
    midnightRoutine_ = {};
    // The wait is measured in real seconds, the date by the device clock: a wake a hair before
    // midnight (the wait is a single-precision number) must not count as a change, or the real
    // midnight would count a second one. Still the same date: wait for the rest.
    if (platform::DateTime::Today() != _lastDate) TriggerDayChangedGuarded();
    ScheduleMidnight();
}

void DayChangeService::TriggerDayChanged() {
    platform::Debug::Log("Trigger Day Changed");
    _lastDate = platform::DateTime::Today();
    platform::Debug::Log("New Last Date = " + _lastDate.ToString());
    if (recordDailyChecks) recordDailyChecks();
    if (!OnDayChanged.Empty()) OnDayChanged.Invoke();
    platform::Bus::Send(GameEvent::DayChanged);
}

void DayChangeService::TriggerDayChangedGuarded() {
    try {
        TriggerDayChanged();
    } catch (const std::exception& e) {
        platform::Debug::LogException(e);
    } catch (...) {
        platform::Debug::LogException(std::current_exception());
    }
}

void DayChangeService::OnApplicationFocus(bool focused) {
    if (!focused || !hasInit) return;
    const platform::DateTime today = platform::DateTime::Today();
    platform::Debug::Log("today = " + today.ToString());
    if (today != _lastDate) TriggerDayChangedGuarded();
    RestartMidnightSchedule();
}
