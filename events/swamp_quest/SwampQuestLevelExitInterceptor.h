#pragma once
// Makes the player watch the race's progress on the Swamp Quest main screen before a level is
// left: while its event has a presentation pending, the level-exit gate holds the scene change
// or level load and runs the screen's opening routine.
#include <memory>
#include <vector>

#include "gameplay/level/LevelExitGate.h"
#include "platform/engine/Routine.h"

// What the interceptor needs of its race event: the pending presentation, whether a Swamp Quest
// screen is on show, and the routine that opens the main screen.
class ISwampQuestExitPresentation {
  public:
    virtual ~ISwampQuestExitPresentation() = default;
    virtual bool HasPendingPresentation() const = 0;
    virtual void ClearPendingPresentation() = 0;
    virtual bool IsScreenShowing() const = 0;
    // Ends when the screen has opened and the player has closed it.
    virtual platform::Routine OpenMainScreen() = 0;
};

class SwampQuestLevelExitInterceptor : public ILevelExitInterceptor {
  public:
    explicit SwampQuestLevelExitInterceptor(ISwampQuestExitPresentation* swampEvent) : _event(swampEvent) {}

    bool HasWork() override { return _event && _event->HasPendingPresentation(); }
    // A run waiting on the player's screen is never stale.
    bool IsWaitingForUser() override { return _event && _event->IsScreenShowing(); }
    platform::Routine Run() override;

  private:
    ISwampQuestExitPresentation* _event;
};

// The live Swamp Quest events, built once, each with its exit interceptor registered with the gate.
class SwampQuestRegistry {
  public:
    // Builds the events of the race definitions once and registers one interceptor per event. The
    // race rules, their definitions and their screens come with the Swamp Quest event; until then
    // no event is defined and nothing is registered.
    static void EnsureBuilt();
    // Adds a live event (the race event calls it when it is built) and registers its interceptor.
    static void Add(ISwampQuestExitPresentation* swampEvent);
    static const std::vector<std::unique_ptr<SwampQuestLevelExitInterceptor>>& Interceptors() {
        return interceptors_;
    }
    // Unregisters every interceptor and forgets the events (tests).
    static void ResetForTests();

  private:
    static inline bool built_ = false;
    static inline std::vector<std::unique_ptr<SwampQuestLevelExitInterceptor>> interceptors_;
};
