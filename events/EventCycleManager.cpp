#include "events/EventCycleManager.h"

bool EventCycleManager::EnsureJoined(const std::string& /*eventId*/) {
    return false;
}

bool EventCycleManager::TryGetJoinedSnapshot(const std::string& /*eventId*/, EventCycleSnapshot& snapshot,
                                             std::optional<platform::TimeSpan> /*minRemaining*/) {
    snapshot = EventCycleSnapshot{};
    return false;
}
