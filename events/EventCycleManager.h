#pragma once
// The live-ops event cycles: cycle windows, joining and home-entry processing. The cycle
// framework comes with the event framework; until it runs there is no manager, Instance answers
// none and the callers skip their cycle work. The instance is a plain pointer that the event
// framework (or a test) installs.
#include <optional>
#include <string>

#include "events/EventCycleSnapshot.h"
#include "platform/time/TimeSpan.h"

class EventCycleManager {
  public:
    virtual ~EventCycleManager() = default;

    static EventCycleManager* Instance() { return instance_; }
    // Installs the manager the game uses (none to remove it); the caller keeps it alive.
    static void SetInstance(EventCycleManager* manager) { instance_ = manager; }

    // True when the event has a cycle configuration; an event not yet joined is then recorded as
    // joined. No cycle configuration exists before the event framework, so this answers false.
    virtual bool EnsureJoined(const std::string& eventId);
    // The event's current cycle, only when the player has joined it and, when a minimum is given,
    // at least that much of the cycle is left. Least form: no cycles exist yet, so false and an
    // empty snapshot.
    virtual bool TryGetJoinedSnapshot(const std::string& eventId, EventCycleSnapshot& snapshot,
                                      std::optional<platform::TimeSpan> minRemaining = std::nullopt);

  private:
    static inline EventCycleManager* instance_ = nullptr;
};
