#pragma once
// The open home session of the rollback layer and the events that registered a replay in it.
// One session at a time: opening a new one replaces the old (its token then ends nothing).
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "events/rollback/EventCycleRollbackHomeReplayRegistration.h"

class EventCycleRollbackHomeSessionRegistry {
  public:
    int64_t ActiveToken() const { return activeToken_; }
    bool HasActiveSession() const { return activeToken_ != 0; }

    // A new token (after the largest 64-bit value the next is 1); the registrations are cleared.
    int64_t Begin();
    // Closes the session when the token is the open one; false otherwise (nothing changes).
    bool End(int64_t token);
    bool IsActive(int64_t token) const { return token != 0 && token == activeToken_; }
    // False without an open session, without a replay or for a blank id. A known id keeps its
    // place and takes the new replay; a new id goes last.
    bool Register(const std::string& eventId, std::function<void()> replay);
    // A copy of the registrations in order: replays may change the registry while they run.
    std::vector<EventCycleRollbackHomeReplayRegistration> Snapshot() const;
    void ClearRegistrations();

  private:
    std::vector<EventCycleRollbackHomeReplayRegistration> registrations_;
    std::map<std::string, size_t> indices_;
    int64_t nextToken_ = 0;
    int64_t activeToken_ = 0;
};
