#pragma once
// Messages the live-ops event framework sends on the global bus (platform::Bus). The framework
// that sends them comes later; listeners can subscribe now, and tests send them by hand.
#include <cstdint>
#include <string>

// GameEvent (the day change) is sent by the framework, which owns it.
#include "framework/time/GameEvent.h"

// A joined event's window ended while its deadline was armed.
struct EventExpiredEvent {
    std::string eventId;
};

// Every event deadline was rebuilt (for example after the device clock moved).
struct EventDeadlinesRebuiltEvent {};

// The token collection's grace display of a finished cycle is over.
struct TokenCollectionGraceDisplayFinishedEvent {
    std::string eventId;
};

// An event's cycle window changed or a new cycle started.
struct CycleWindowUpdatedEvent {
    std::string eventId;
};
