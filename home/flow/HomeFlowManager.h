#pragma once
// Runs the home auto-popup flow: the steps of the profile one after the other, one popup at a
// time, ordered by category (dynamic categories moved into place), the steps of one feature
// pulled together, under two show quotas (5 popups of the top four categories, 8 in all).
// One instance for the whole run, kept across scene loads.
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "home/flow/HomeFlowStepSO.h"
#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

// The ordered list of steps (configuration asset "Configs/HomeFlowProfile"); entries may be
// empty and are skipped.
class HomeFlowProfile : public platform::ScriptableObject {
  public:
    std::vector<platform::Ref<HomeFlowStepSO>> steps;
};

class HomeFlowManager : public platform::Behaviour {
  public:
    static constexpr int THRESHOLD_SHOW_TOP4 = 5;
    static constexpr int THRESHOLD_SHOW_MAX = 8;

    platform::Ref<HomeFlowProfile> flowProfile;
    platform::Event<> OnFlowCompleted;
    bool IsFlowPending = false;
    int HomeVisitCount = 0;
    bool IsShowLimitReached = false;

    static HomeFlowManager* Instance();
    static bool HasInstance();

    // Sets the trigger; true at the first non-empty step whose CanExecute says yes (profile
    // order, no quotas, no reordering); false without a profile.
    bool HasExecutableStep(HomeFlowTrigger trigger);
    // Starts a flow (a running one restarts from the first step with fresh counters) and ends
    // when the flow has ended.
    platform::Routine StartFlow(HomeFlowTrigger trigger);
    // Pauses at the current step; the answer resumes it while still paused there. None when no
    // flow runs, no step is current or the flow is already paused.
    std::function<void()> PauseCurrentFlow(const std::string& reason);
    // Pause / resume when the current step's exact class is T.
    template <class T>
    void PauseFlow(const std::string& reason) {
        PauseFlowCore(typeid(T), reason);
    }
    template <class T>
    void ResumeFlow(const std::string& reason) {
        ResumeFlowCore(typeid(T), reason);
    }
    void MarkFlowPending() { IsFlowPending = true; }
    void ClearFlowPending() { IsFlowPending = false; }
    bool IsRunningFlow() const;
    bool IsRunningOrPendingFlow() const { return IsRunningFlow() || IsFlowPending; }
    HomeFlowTrigger CurrentTrigger() const { return _currentTrigger; }
    bool IsGameToHome() const { return _currentTrigger == HomeFlowTrigger::GameToHome; }
    bool IsEntryToHome() const { return _currentTrigger == HomeFlowTrigger::EntryToHome; }
    bool IsPaused() const { return _isPaused; }
    HomeFlowStepSO* CurrentStep() const { return _currentStep.Get(); }
    // One more popup shown by the current step (a step that shows a second popup).
    void IncreaseShowTotal();
    static bool IsTop4(HomeFlowCategory category) { return static_cast<int>(category) < 4; }
    // The quota rule as a pure function.
    static bool ShouldEvaluateStep(bool isTop4, int shownTop4, int shownTotal, bool bypassFlag,
                                   bool forcedBeforeCheck);

    void Awake() override;
    void OnDestroy() override;

  private:
    using StepList = std::vector<platform::Ref<HomeFlowStepSO>>;
    struct RunGuard;
    friend struct RunGuard;

    void PauseFlowCore(const std::type_info& type, const std::string& reason);
    void ResumeFlowCore(const std::type_info& type, const std::string& reason);
    platform::Routine Run(StepList steps, int generation);
    // Dynamic-category steps moved behind the last fixed step of their runtime category or lower.
    static StepList ReorderForDynamicCategories(StepList steps);
    // Later steps of the same feature as steps[index], in their order, put right after it.
    static void PullForwardSameFeature(StepList& steps, size_t index);
    void HandleHomeEntry();
    void CheckShowLimit();
    void EndRun(int generation);

    // Registered for the Pre home-start phase; a kept handle so it can be unregistered.
    platform::Delegate<> _homeEntryCallback;
    // A run is under way from the moment it is started (its first step runs inside StartCoroutine,
    // before the handle exists) until it ends or is stopped.
    bool _flowActive = false;
    int _runGeneration = 0;

    HomeFlowTrigger _currentTrigger = HomeFlowTrigger::EntryToHome;
    platform::Ref<HomeFlowStepSO> _currentStep;
    bool _isPaused = false;
    platform::RoutineHandle _runningFlow;
    int _shownTop4 = 0;
    int _shownTotal = 0;
};
