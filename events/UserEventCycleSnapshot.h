#pragma once
// An event's joined state and window as features see it. The window is in the event's clock
// (device-local, or UTC for schedules that compute in UTC), so callers compare it with
// EventCycleManager::GetNowForEvent of the same event. An all-zero snapshot means no answer.
#include <string>

#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

struct UserEventCycleSnapshot {
    std::string eventId;
    bool joined = false;
    platform::DateTime cycleStartLocal;
    platform::DateTime cycleEndLocal;  // exclusive
    platform::TimeSpan remainingTime;  // end - now, zero once the window ended
    bool isFinishedByTime = false;
    bool isActiveNow = false;
};
