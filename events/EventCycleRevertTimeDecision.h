#pragma once
// The window a new cycle takes after the device clock was set back to before the stored window.
#include "platform/time/DateTime.h"

struct EventCycleRevertTimeDecision {
    platform::DateTime CycleStartLocal;
    platform::DateTime CycleEndLocal;
};
