#pragma once
// Game-wide moments sent on the global bus (platform::Bus) as the message itself. Kept in the
// framework because the framework sends them; the features only listen.
#include <cstdint>

enum class GameEvent : int32_t {
    // A new local calendar day began (sent after the daily counters moved on).
    DayChanged = 0,
};
