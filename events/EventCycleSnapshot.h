#pragma once
// One cycle of a live-ops event as the player has joined it: its window and its number. Least
// form: the fields callers read; the cycle schedules that fill it come with the event framework.
#include <cstdint>
#include <string>

#include "platform/time/DateTime.h"

struct EventCycleSnapshot {
    std::string eventId;
    int32_t cycleIndex = 0;
    platform::DateTime startUtc;
    platform::DateTime endUtc;
};
