/*
 * Issues session tokens and keeps replays in the order their ids first registered: the vector
 * holds the order and the map gives an id its position there, so both are cleared together.
 */
#include "events/rollback/EventCycleRollbackHomeSessionRegistry.h"

#include <limits>

#include "events/rollback/EventCycleRollbackText.h"

int64_t EventCycleRollbackHomeSessionRegistry::Begin() {
    // Zero means no session, so the counter wraps to 1 and skips it.
    nextToken_ = nextToken_ == std::numeric_limits<int64_t>::max() ? 1 : nextToken_ + 1;
    activeToken_ = nextToken_;
    ClearRegistrations();
    return activeToken_;
}

bool EventCycleRollbackHomeSessionRegistry::End(int64_t token) {
    if (!IsActive(token)) return false;
    activeToken_ = 0;
    ClearRegistrations();
    return true;
}

bool EventCycleRollbackHomeSessionRegistry::Register(const std::string& eventId, std::function<void()> replay) {
    if (!HasActiveSession() || !replay || EventCycleRollbackText::IsBlank(eventId)) return false;
    if (auto it = indices_.find(eventId); it != indices_.end()) {
        registrations_[it->second].replay_ = std::move(replay);
        return true;
    }
    // The size before the append is the index the new registration gets: with two held, the third
    // is stored under 2.
    indices_.emplace(eventId, registrations_.size());
    registrations_.emplace_back(eventId, std::move(replay));
    return true;
}

std::vector<EventCycleRollbackHomeReplayRegistration> EventCycleRollbackHomeSessionRegistry::Snapshot() const {
    return registrations_;
}

void EventCycleRollbackHomeSessionRegistry::ClearRegistrations() {
    registrations_.clear();
    indices_.clear();
}
