#pragma once
// One deadline per running event, and one routine that waits, in real time, for the earliest of
// them. The cycle manager keeps the deadlines in step with the snapshots and turns a wake-up into
// EventExpiredEvent. Lives on the cycle manager's object. Main thread only.
//
// Deadlines are compared with the device's local clock by tick value, whatever their kind. An
// event on a UTC or trusted clock can therefore wake early by its own clock; the manager then
// sends nothing and the deadline stays dropped until the next sync or rebuild (kept as designed:
// the next home entry or focus gain re-arms it).
#include <map>
#include <string>

#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/time/DateTime.h"

class EventDeadlineScheduler : public platform::Behaviour {
  public:
    // Raised with the event id when its deadline is reached; the id has left the map by then.
    platform::Event<std::string> OnExpired;

    // Arms (or moves) the id's deadline. An end not after the device's local now changes nothing:
    // a deadline already armed for the id stays as it was.
    void RegisterOrUpdate(const std::string& eventId, platform::DateTime end);
    // Drops the id's deadline; the routine restarts only when one was dropped.
    void Unregister(const std::string& eventId);
    // Replaces every deadline by the entries of the map that lie after the device's local now.
    void Rebuild(const std::map<std::string, platform::DateTime>& deadlines);

    // For tools and tests.
    const std::map<std::string, platform::DateTime>& Deadlines() const { return _deadlinesLocal; }
    bool IsWaiting() const { return _runner.IsRunning(); }

    // Routines stop while the object is inactive; waiting resumes when it is active again.
    void OnEnable() override { RestartRunner(); }

  private:
    void RestartRunner();
    platform::Routine Run();

    std::map<std::string, platform::DateTime> _deadlinesLocal;
    platform::RoutineHandle _runner;
    // Set while Run raises OnExpired: a listener that changes the deadlines must not stop the
    // routine it is called from; the loop reads the map afresh instead.
    bool _dispatching = false;
};
