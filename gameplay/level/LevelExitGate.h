#pragma once
// Holds a level exit back while features still have something to show or finish first (leaving
// "Gameplay", or loading the next level). Features register an interceptor; an exit asks
// TryDefer, and when any interceptor has work the gate runs each one's routine in registration
// order and then calls the exit's continuation.
//
// Runs are serialised: a request while a run is in progress is dropped (the running one's
// continuation is the one called). A run older than StaleSeconds whose interceptor does not wait
// for the player is released by the next request. Every call into an interceptor is guarded;
// the gate never throws to its callers. Main thread only.
#include <functional>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

class ILevelExitInterceptor {
  public:
    virtual ~ILevelExitInterceptor() = default;
    // Something to do for this exit.
    virtual bool HasWork() = 0;
    // Its presentation is on screen and waits for the player: such a run is never stale.
    virtual bool IsWaitingForUser() = 0;
    // The work, as a routine stepped once per frame (it may await nested routines).
    virtual platform::Routine Run() = 0;
};

class LevelExitGate {
  public:
    static constexpr float StaleSeconds = 30.f;

    // The behaviour that steps the gate's routine; unset (or answering none, or inactive), the
    // LevelExitGateRunner. The gate starts each run on it and stops the run there when it is
    // abandoned, so an abandoned run takes no further step, whoever steps it.
    static inline std::function<platform::Behaviour*()> CoroutineRunner;
    // Seconds; unset, the engine's real time since start-up (not scaled, not paused).
    static inline std::function<float()> Clock;

    // Appends an interceptor; an absent one or one already registered is ignored. The caller
    // unregisters it before it goes away.
    static void Register(ILevelExitInterceptor* interceptor);
    static void Unregister(ILevelExitInterceptor* interceptor);
    static const std::vector<ILevelExitInterceptor*>& Interceptors() { return interceptors_; }

    // True when the caller must stop now: the continuation will be called when the run ends, or
    // an earlier run is in progress (and this continuation is dropped). False when nothing waits
    // and the caller goes on at once.
    static bool TryDefer(std::function<void()> continuation);

    static bool IsRunning() { return isRunning_; }
    static float Now();

    // Back to the state of a new run of the app (tests): no interceptors, no run, default
    // runner and clock.
    static void ResetForTests();

  private:
    static bool IsStale();
    static bool HasAnyWork();
    static void Abandon();
    static platform::Routine RunAll(int runId, std::function<void()> continuation);

    static inline std::vector<ILevelExitInterceptor*> interceptors_;
    static inline bool isRunning_ = false;
    static inline int _runId = 0;
    static inline float _startedAt = 0.f;
    static inline ILevelExitInterceptor* _current = nullptr;
    // The run's routine and the behaviour stepping it, so an abandoned run stops at once.
    static inline platform::RoutineHandle runHandle_;
    static inline platform::Ref<platform::Behaviour> runHost_;
};

// The persistent component that steps the gate's routines: the object "LevelExitGateRunner",
// created on first use and kept across scene loads, so a run survives the scene change it holds.
class LevelExitGateRunner : public platform::Behaviour {
  public:
    static platform::RoutineHandle Run(platform::Routine routine);
    static LevelExitGateRunner* Instance() { return _instance.Get(); }

  private:
    static inline platform::Ref<LevelExitGateRunner> _instance;
};
