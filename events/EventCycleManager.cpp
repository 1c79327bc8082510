#include "events/EventCycleManager.h"

bool EventCycleManager::EnsureJoined(const std::string& /*eventId*/) {
    return false;
}
