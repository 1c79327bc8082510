#pragma once
// Makes the player watch the race's progress on the Swamp Quest main screen before a level is
// left: while its event has a presentation pending, the level-exit gate holds the scene change
// or level load and runs the screen's level-exit routine. And the registry through which every
// screen, step, widget and panel finds the live Swamp Quest events.
#include <memory>
#include <string>
#include <vector>

#include "events/swamp_quest/SwampQuestEvent.h"
#include "events/swamp_quest/ui/SwampQuestPopupLauncher.h"
#include "gameplay/level/LevelExitGate.h"
#include "platform/engine/Routine.h"

class SwampQuestLevelExitInterceptor : public ILevelExitInterceptor {
  public:
    explicit SwampQuestLevelExitInterceptor(SwampQuestEvent* swampEvent)
        : _event(swampEvent), _launcher(swampEvent) {}

    // A presentation is pending.
    bool HasWork() override;
    // A Swamp Quest popup is on screen: the gate never gives such a run up as stale.
    bool IsWaitingForUser() override;
    // Takes the pending presentation on its first step and plays it on the main screen.
    platform::Routine Run() override;

  private:
    SwampQuestEvent* _event;
    SwampQuestPopupLauncher _launcher;
};

// The live events, built once on first use from SwampQuestDefinitions::List: each with its payload
// store, remote configuration, the shared trusted time and the player's level, its exit
// interceptor registered with the gate, and its countdown source registered with SwampQuestTimer.
// The list is never rebuilt or emptied in a run of the game.
class SwampQuestRegistry {
  public:
    static const std::vector<std::unique_ptr<SwampQuestEvent>>& All();
    // The first event with that id, or none.
    static SwampQuestEvent* Get(const std::string& eventId);
    static void EnsureBuilt();

    // Adds an event built by a test as if the registry had built it (marks the list built).
    static SwampQuestEvent* AddForTests(std::unique_ptr<SwampQuestEvent> swampEvent);
    // Unregisters the interceptors and countdown sources and forgets the events (tests).
    static void ResetForTests();

  private:
    static inline bool built_ = false;
    static inline std::vector<std::unique_ptr<SwampQuestEvent>> events_;
    static inline std::vector<std::unique_ptr<SwampQuestLevelExitInterceptor>> interceptors_;
};
