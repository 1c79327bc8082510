#pragma once
// Messages the live-ops event framework sends on the global bus (platform::Bus). The framework
// that sends them comes later; listeners can subscribe now, and tests send them by hand.
#include <cstdint>
#include <string>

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

// Game-wide moments sent on the bus as the message itself.
enum class GameEvent : int32_t {
    // A new local calendar day began (sent after the daily counters moved on).
    DayChanged = 0,
};
