#pragma once
// The base of every tutorial: a waiting routine (RunTutorial) started by StartTutorial and ended by
// Finish. While it runs it is CurrentTutorial, which holds back the booster watches and the booster
// tutorials' start rules; a component that has been destroyed (its level scene ended) reads as none.
//
// Every path of RunTutorial ends in Finish. A routine stopped before that (its object deactivated or
// destroyed) still leaves nothing behind: the run's guard clears CurrentTutorial, the ruvi gate and
// the overlay, without raising completion (nothing followed the tutorial, so nothing chains on).
#include <cstdint>

#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

class TutorialBase : public platform::Behaviour {
  public:
    // The running tutorial, or none.
    static TutorialBase* CurrentTutorial() { return current_.Get(); }
    static void SetCurrentTutorial(TutorialBase* tutorial) { current_ = tutorial; }

    // The hand-pointer template (a template object, cloned under the overlay's pointer container).
    platform::Ref<platform::GameObject> pointerPrefab;
    // Added to the anchored position of a pointer placed on an interface element.
    platform::Vector2 uiPointerOffset{0, 0};
    // Raised by Finish.
    platform::Event<> OnTutorialComplete;
    // Raised by every StartTutorial of any tutorial, once it is the CurrentTutorial and before its
    // routine's first step (the host prints the starts).
    static platform::Event<TutorialBase&>& OnAnyStarted();

    // When first active: the overlay starts hidden (unless another tutorial is running).
    void Awake() override;

    // Makes this the CurrentTutorial, shows the overlay canvas and starts RunTutorial as a routine
    // of this component (its first step runs inside this call). Does not check whether another
    // tutorial runs: the callers' rules do.
    virtual void StartTutorial();
    // Clears CurrentTutorial (when it is this one), hides the overlay (TutorialUIManager::Finish) and
    // raises OnTutorialComplete. Subclasses that change shared state undo it first, then call this.
    // Once per start: a second call of the same run does nothing (a chained sequence would otherwise
    // start its next tutorial twice).
    virtual void Finish();
    // Empties OnTutorialComplete.
    void ClearOnComplete() { OnTutorialComplete.Clear(); }

    // The start rule of a tutorial the booster watch may start (the knit picker's and the paint
    // brush's override it): level is the level being played, situation whether the booster's
    // tutorial situation holds. The base answers situation while no tutorial runs.
    virtual bool ShouldStartNow(int32_t level, bool situation);

    // Between StartTutorial and Finish (or the routine's early stop).
    bool IsRunning() const { return running_; }

    // Input, as the waiting routines read it: a press is the primary mouse button going down this
    // frame or at least one touch on the screen; held is a touch or the mouse button down.
    static bool IsPressed();
    static bool IsHeld();
    // Whether a tutorial's routine waits in one of the press waits below (for a press anywhere,
    // not for a piece): what the automatic player reads to know that a press moves the tutorial on.
    static bool WaitsForPress() { return pressWaits_ > 0; }

    // The tutorial's own routine. Every path ends by calling Finish.
    virtual platform::Routine RunTutorial() = 0;

    // Waits until a press.
    platform::Routine WaitForAnyTap();
    // Waits frame by frame while a touch or the mouse button is still held (a finger already down
    // when it starts does not count), then until a press.
    platform::Routine WaitForFreshTap();
    // WaitForFreshTap, then frame by frame until no touch and no mouse button remain.
    platform::Routine WaitForFreshTapAndRelease();

  private:
    platform::Routine Run();

    static inline platform::Ref<TutorialBase> current_;
    static inline int pressWaits_ = 0;
    // Counts a press wait for as long as its routine frame lives (stopped early included).
    struct PressWait {
        PressWait() { ++pressWaits_; }
        ~PressWait() { --pressWaits_; }
        PressWait(const PressWait&) = delete;
        PressWait& operator=(const PressWait&) = delete;
    };
    bool running_ = false;
    // Counts the starts, so a guard of an older run leaves a newer one alone.
    uint64_t runId_ = 0;
    // The run whose Finish has been called (none before the first).
    uint64_t finishedRun_ = UINT64_MAX;
    platform::RoutineHandle routine_;
};
