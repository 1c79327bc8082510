#pragma once
#include <cstdint>

// What the caller of the home-entry hook does next.
enum class EventCycleRollbackHookResult : int32_t {
    // Run the ordinary cycle processing of the event now.
    ContinueLegacy = 0,
    // Skip it this time: an unfinished rewrite waits to be resumed at the next home entry.
    BlockLegacyForRetry = 1,
};
