#pragma once
// Messages the live-ops event framework sends on the global bus (platform::Bus). The framework
// that sends them comes later; listeners can subscribe now, and tests send them by hand.
#include <string>

// A joined event's window ended while its deadline was armed.
struct EventExpiredEvent {
    std::string eventId;
};

// Every event deadline was rebuilt (for example after the device clock moved).
struct EventDeadlinesRebuiltEvent {};
