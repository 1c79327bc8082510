#pragma once
// The live-ops event cycles: cycle windows, joining and home-entry processing. The cycle
// framework comes with the event framework; until it runs there is no manager, Instance answers
// none and the callers skip their cycle work. The instance is a plain pointer that the event
// framework (or a test) installs.
#include <string>

class EventCycleManager {
  public:
    virtual ~EventCycleManager() = default;

    static EventCycleManager* Instance() { return instance_; }
    // Installs the manager the game uses (none to remove it); the caller keeps it alive.
    static void SetInstance(EventCycleManager* manager) { instance_ = manager; }

    // True when the event has a cycle configuration; an event not yet joined is then recorded as
    // joined. No cycle configuration exists before the event framework, so this answers false.
    virtual bool EnsureJoined(const std::string& eventId);

  private:
    static inline EventCycleManager* instance_ = nullptr;
};
