#pragma once
// One event that asked, during the open home session, to have its home processing run again when
// trusted time arrives.
#include <functional>
#include <string>
#include <utility>

class EventCycleRollbackHomeReplayRegistration {
  public:
    EventCycleRollbackHomeReplayRegistration(std::string eventId, std::function<void()> replay)
        : eventId_(std::move(eventId)), replay_(std::move(replay)) {}

    const std::string& EventId() const { return eventId_; }
    const std::function<void()>& Replay() const { return replay_; }

  private:
    friend class EventCycleRollbackHomeSessionRegistry;
    std::string eventId_;
    std::function<void()> replay_;
};
