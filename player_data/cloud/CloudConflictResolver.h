#pragma once
// Which copy of a player's progress wins when the device and the cloud disagree: the higher level,
// then the later save time. A pure rule: the sync service gathers the four inputs (the loaded
// record's level, the local save clock, the cloud record's level, the cloud copy's time) and acts
// on the answer.
#include <cstdint>

enum class CloudDecision : int32_t { UseCloud = 0, UseLocal = 1, Skip = 2 };

// The declared name ("UseCloud", "UseLocal", "Skip"), for the sync's log line; "Unknown" for a
// number outside the enumeration.
const char* CloudDecisionName(CloudDecision decision);

class CloudConflictResolver {
  public:
    // cloudLevel below 0 means the cloud holds no readable player record: a device that has
    // played past the first level then keeps (and pushes) its own progress, a fresh one does
    // nothing. Ticks are UTC ticks (100 ns since 0001-01-01).
    static CloudDecision Resolve(int32_t localLevel, int64_t localTicks, int32_t cloudLevel,
                                 int64_t cloudTicks);
};
