/*
 * Runs the steps of a flow profile one after another as a coroutine and limits how many may count
 * as shown. StartFlow reorders a copy of the steps, drops a run still going and hands the copy to
 * Run, which checks the quota, then CanExecute, and then waits for Execute. The pause methods only
 * switch _isPaused, which Run polls between steps. _runGeneration numbers the runs, so that the
 * end of a replaced run cannot clear the marks of its successor.
 */
#include "home/flow/HomeFlowManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/events/CommonHook.h"
#include "framework/util/LogUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "player_data/record/Feature.h"

namespace {

using platform::Color;

constexpr Color Magenta{1, 0, 1, 1};
constexpr Color Grey{0.5f, 0.5f, 0.5f, 1};

// The live instance; reads empty once it is destroyed (or its engine is gone).
platform::Ref<HomeFlowManager> g_instance;

std::string CategoryText(HomeFlowCategory category) {
    return std::string(HomeFlowCategoryName(category));
}

// A fixed step keeps its place and can serve as anchor for a moved one.
bool IsFixed(const HomeFlowStepSO* step) {
    return step && !step->hasDynamicCategory && !step->ignoreCategoryOrder;
}

}  // namespace

// Clears the running mark when the run ends or is stopped (its frame destroyed), unless a newer
// run has taken over.
struct HomeFlowManager::RunGuard {
    // A Ref, because the coroutine frame may be destroyed after the manager.
    platform::Ref<HomeFlowManager> manager;
    int generation;
    RunGuard(HomeFlowManager* owner, int gen) : manager(owner), generation(gen) {}
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;
    ~RunGuard() {
        if (auto* m = manager.Get()) m->EndRun(generation);
    }
};

HomeFlowManager* HomeFlowManager::Instance() {
    // The search below covers calls made before Awake has stored the instance; its result is not
    // cached here.
    if (auto* live = g_instance.Get()) return live;
    if (!platform::Engine::Current()) return nullptr;
    return platform::FindObjectOfType<HomeFlowManager>();
}

bool HomeFlowManager::HasInstance() {
    return Instance() != nullptr;
}

void HomeFlowManager::Awake() {
    if (auto* live = g_instance.Get(); live && live != this) {
        // One manager for the whole run: a second one takes its object away with it.
        platform::Object::Destroy(&gameObject());
        // Returns before the registration below, so the surplus manager neither replaces
        // g_instance nor listens for home starts.
        return;
    }
    g_instance = this;
    // Keeps the object across scene changes, so HomeVisitCount and a running flow survive them.
    platform::Object::DontDestroyOnLoad(&gameObject());
    // The callback holds a Ref, so a list that outlives this manager never reaches a freed one.
    platform::Ref<HomeFlowManager> self(this);
    _homeEntryCallback = platform::Delegate<>([self] {
        if (auto* manager = self.Get()) manager->HandleHomeEntry();
    });
    CommonHook::Home::RegisterOnHomeStart(_homeEntryCallback, HomeStartPhase::Pre);
}

void HomeFlowManager::OnDestroy() {
    // Only the instance registered a callback; a turned-away second manager has none.
    if (_homeEntryCallback) CommonHook::Home::UnregisterOnHomeStart(_homeEntryCallback);
    _homeEntryCallback = {};
}

// Resets the limit mark only; the shown counters are left to StartFlow.
void HomeFlowManager::HandleHomeEntry() {
    IsShowLimitReached = false;
    ++HomeVisitCount;
}

bool HomeFlowManager::HasExecutableStep(HomeFlowTrigger trigger) {
    // Stored before the steps are asked, so a step that reads the trigger sees the one in
    // question. It stays changed after this query.
    _currentTrigger = trigger;
    if (!flowProfile) return false;
    for (const auto& entry : flowProfile->steps) {
        HomeFlowStepSO* step = entry.Get();
        // Asks the steps alone: quotas play no part, so a true answer does not promise that a run
        // will show something.
        if (step && step->CanExecute()) return true;
    }
    return false;
}

bool HomeFlowManager::IsRunningFlow() const {
    return _flowActive;
}

bool HomeFlowManager::ShouldEvaluateStep(bool isTop4, int shownTop4, int shownTotal, bool bypassFlag,
                                         bool forcedBeforeCheck) {
    // The order of the tests is the rule. A forced step passes whatever the counters say. Once
    // shownTop4 reaches its threshold, only top-four or bypassing steps pass, and shownTotal is no
    // longer looked at. Before that the total alone decides, and the bypass flag has no effect:
    // with shownTotal at THRESHOLD_SHOW_MAX a bypassing step is refused.
    if (forcedBeforeCheck) return true;
    if (shownTop4 >= THRESHOLD_SHOW_TOP4) return isTop4 || bypassFlag;
    return shownTotal < THRESHOLD_SHOW_MAX;
}

platform::Routine HomeFlowManager::StartFlow(HomeFlowTrigger trigger) {
    // Cleared before the profile is checked, so a request without a profile does not stay pending.
    IsFlowPending = false;
    HomeFlowProfile* profile = flowProfile.Get();
    if (!profile) co_return;

    // Counters, pause and limit belong to one run; leftovers would make the new one start paused
    // or with its quota used up.
    _currentStep.Reset();
    _isPaused = false;
    _currentTrigger = trigger;
    _shownTop4 = 0;
    _shownTotal = 0;
    IsShowLimitReached = false;

    // The run works on a copy: the profile asset is shared and never changed.
    StepList steps = ReorderForDynamicCategories(profile->steps);

    // A flow still running is dropped and the new one starts from its first step; a step routine
    // the old run had started goes on by itself.
    if (_runningFlow) StopCoroutine(_runningFlow);
    _runningFlow = {};
    // Raised after the old run is stopped. If stopping destroys its frame at once, its guard
    // clears _flowActive, which the next line sets again; if the frame goes later, its number no
    // longer matches and it changes nothing.
    const int generation = ++_runGeneration;
    // Must be set before StartCoroutine: a first step that runs immediately may pause the flow or
    // reach the limit, and both check this flag.
    _flowActive = true;
    platform::RoutineHandle handle = StartCoroutine(Run(std::move(steps), generation));
    // A step may have started another flow during the call above. Then the newer run owns
    // _runningFlow, and this handle must not overwrite it.
    if (generation == _runGeneration) {
        if (handle.IsRunning())
            _runningFlow = handle;
        else
            EndRun(generation);  // ran through at once, or the manager could not host it
    }
    // The caller's wait lasts as long as the whole run, not just its start.
    co_await handle;
}

void HomeFlowManager::EndRun(int generation) {
    // If run 4 is replaced by run 5, the guard of run 4 calls this with 4 while _runGeneration is
    // 5, and the marks stay. Repeated calls for the current run do no harm.
    if (generation != _runGeneration) return;
    _flowActive = false;
    _runningFlow = {};
}

platform::Routine HomeFlowManager::Run(StepList steps, int generation) {
    // Covers the exits that skip the last lines of this routine, such as an exception or a stop.
    RunGuard guard(this, generation);
    // Done for the whole list before the first decision, so that flags from an earlier run do not
    // influence this one.
    for (const auto& entry : steps)
        if (auto* step = entry.Get()) step->ResetPerCycleFlags();

    for (size_t index = 0; index < steps.size(); ++index) {
        while (_isPaused) co_await platform::WaitForNextFrame{};

        // Keeps its own Ref, since the step may be destroyed while its routine is awaited.
        platform::Ref<HomeFlowStepSO> current = steps[index];
        HomeFlowStepSO* step = current.Get();
        if (!step) continue;

        // Fixed before the step runs: a dynamic category may change during Execute, and the step
        // is counted under the one it was admitted with.
        const bool top4 = IsTop4(step->CategoryForFlow());
        if (_shownTop4 >= THRESHOLD_SHOW_TOP4)
            LogUtils::Log(
                "[HOMEFLOW] Chạm quota " + std::to_string(THRESHOLD_SHOW_TOP4) + " của 4 category đầu",
                Magenta);
        // The decision uses the flags as they are now; a bypass the step sets in its own check
        // counts only for a later check of it.
        const bool forced = step->IsForcedBeforeCanExecute();
        // The quota comes before CanExecute, so a refused step is not asked at all. Skipped steps
        // cost no frame.
        if (!ShouldEvaluateStep(top4, _shownTop4, _shownTotal, step->ForceBypassQuotaFlag, forced)) continue;
        if (!step->CanExecute()) continue;

        LogUtils::Log("[HOMEFLOW] Run step: " + step->stepName, Magenta);
        if (step->featureKey != Feature::None) {
            LogUtils::Log(
                "[HOMEFLOW] Kéo các step có cùng feature " + std::string(FeatureName(step->featureKey)),
                Magenta);
            // Changes only the entries after index, so the loop position stays valid. The steps
            // pulled forward still go through the quota and their own checks.
            PullForwardSameFeature(steps, index);
        }

        // Set before the routine starts, so a step can pause the flow from the first line of its
        // Execute.
        _currentStep = current;
        _isPaused = false;
        platform::RoutineHandle stepRoutine = StartCoroutine(step->Execute());
        co_await stepRoutine;

        // Fetched again after the await. A step destroyed meanwhile reads as null and counts as
        // shown.
        step = current.Get();
        if (step && step->SkipShowCountThisRun) {
            LogUtils::Log(
                "[HOMEFLOW] Step " + step->stepName + " không hiện popup -> không tính vào số popup đã show",
                Magenta);
        } else {
            // A top-four step uses up both quotas, another step only the total.
            if (top4) ++_shownTop4;
            ++_shownTotal;
            LogUtils::Log("[HOMEFLOW] Tổng số step popup đã show = " + std::to_string(_shownTotal), Magenta);
            CheckShowLimit();
        }

        while (_isPaused) co_await platform::WaitForNextFrame{};
        // Leaves a frame between two steps. The pause is checked on both sides of it, here and at
        // the top of the loop, so a pause made during that frame holds the next step back too.
        co_await platform::WaitForNextFrame{};
    }

    while (_isPaused) co_await platform::WaitForNextFrame{};
    LogUtils::Log("[HOMEFLOW] Tất cả step đã hoàn thành", Color::yellow());
    // Ends the run before the event is raised: handlers see no running flow, and one that calls
    // StartFlow does not stop this routine while it is still inside Invoke. The guard's later call
    // is then harmless.
    EndRun(generation);
    _currentStep.Reset();
    OnFlowCompleted.Invoke();
}

HomeFlowManager::StepList HomeFlowManager::ReorderForDynamicCategories(StepList steps) {
    // Each entry is visited once, last first, by its original place: a move shifts the indices of
    // the entries between its old and new place.
    struct Entry {
        platform::Ref<HomeFlowStepSO> step;
        size_t original;
    };
    std::vector<Entry> order;
    order.reserve(steps.size());
    for (size_t i = 0; i < steps.size(); ++i) order.push_back({steps[i], i});

    // Going from last to first keeps the order of steps that move behind the same anchor. With D1
    // before D2 and both going behind B, D2 gives B, D2, and then D1 gives B, D1, D2.
    for (size_t visit = steps.size(); visit-- > 0;) {
        // Always finds an entry, because each erase below is followed by an insert of the same
        // entry.
        auto at =
            std::find_if(order.begin(), order.end(), [&](const Entry& e) { return e.original == visit; });
        HomeFlowStepSO* step = at->step.Get();
        if (!step || !step->hasDynamicCategory || step->ignoreCategoryOrder) continue;
        const HomeFlowCategory runtime = step->CategoryForFlow();
        // A step whose runtime category equals its base one stays where the profile put it.
        if (runtime == step->category) continue;

        LogUtils::Log("[HOMEFLOW] Dynamic category: " + step->stepName +
                          " base=" + CategoryText(step->category) + " -> runtime=" + CategoryText(runtime),
                      Color::green());
        // Taken before the erase, which invalidates the iterator.
        const size_t from = static_cast<size_t>(at - order.begin());
        Entry moved = std::move(*at);
        order.erase(at);

        // Without a fixed step of an equal or lower category the moved step goes to the front.
        size_t to = 0;
        // Looks from the end for the last fixed step that may stand before it. Take A(1), D, B(2),
        // C(4), with D now in category 2: without D, C is too high and B fits at index 1, so D
        // goes to 2 and the order is A, B, D, C. Other dynamic steps are passed over as anchors.
        for (size_t i = order.size(); i-- > 0;) {
            HomeFlowStepSO* other = order[i].step.Get();
            if (IsFixed(other) && other->CategoryForFlow() <= runtime) {
                to = i + 1;
                break;
            }
        }
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
        LogUtils::Log("[HOMEFLOW] Move " + step->stepName + " from " + std::to_string(from) + " -> " +
                          std::to_string(to) + " (cat=" + CategoryText(runtime) + ")",
                      Color::green());
    }

    StepList result;
    result.reserve(order.size());
    std::string listing = "[HOMEFLOW] Order sau khi reorder dynamic: ";
    for (size_t i = 0; i < order.size(); ++i) {
        if (auto* step = order[i].step.Get())
            listing += "[" + std::to_string(i) + ":" + step->stepName + " (" +
                       CategoryText(step->CategoryForFlow()) + ")] \n";
        // Empty references are kept in the result but left out of the listing; Run skips them.
        result.push_back(std::move(order[i].step));
    }
    LogUtils::Log(listing, Color::green());
    return result;
}

void HomeFlowManager::PullForwardSameFeature(StepList& steps, size_t index) {
    // Needs a live step at index. Run does not call this for Feature::None, which would gather all
    // later steps without a feature.
    const Feature feature = steps[index]->featureKey;
    StepList pulled;
    // The index advances only when nothing is removed, because an erase slides the next entry into
    // place i.
    for (size_t i = index + 1; i < steps.size();) {
        HomeFlowStepSO* later = steps[i].Get();
        if (later && later->featureKey == feature) {
            pulled.push_back(std::move(steps[i]));
            steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Inserted as a block in their old order. With index 0, the features X, Y, X, Z, X become X,
    // X, X, Y, Z.
    steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(index + 1), pulled.begin(), pulled.end());
}

void HomeFlowManager::IncreaseShowTotal() {
    // Raises the total without the top-four count. Outside a run the number still rises, but the
    // limit is not marked, and the next StartFlow sets it back to 0.
    ++_shownTotal;
    CheckShowLimit();
}

void HomeFlowManager::CheckShowLimit() {
    if (!IsRunningFlow() || IsShowLimitReached) return;
    // Reaching either threshold is enough. The mark is set once per run and does not stop Run,
    // which decides by the counters.
    if (_shownTop4 < THRESHOLD_SHOW_TOP4 && _shownTotal < THRESHOLD_SHOW_MAX) return;
    IsShowLimitReached = true;
    LogUtils::Log("[HOMEFLOW] Chạm giới hạn show popup (top4=" + std::to_string(_shownTop4) +
                      ", total=" + std::to_string(_shownTotal) + ")",
                  Magenta);
}

std::function<void()> HomeFlowManager::PauseCurrentFlow(const std::string& reason) {
    HomeFlowStepSO* step = _currentStep.Get();
    // With nothing to pause, or a pause already in place, the result is an empty function. Test it
    // before calling, as calling an empty std::function throws.
    if (!IsRunningFlow() || !step || _isPaused) return {};
    // Does not interrupt the step in progress; Run stops at its next pause check.
    _isPaused = true;
    const std::string className = step->TypeNameOf();
    LogUtils::Log("[HOMEFLOW] Paused at " + className + " (" + reason + ")", Grey);
    platform::Ref<HomeFlowManager> self(this);
    platform::Ref<HomeFlowStepSO> pausedAt(step);
    // The returned action may be called late or twice. It resumes only while the flow is still
    // paused at the same live step, so one kept from an earlier step cannot release a later pause.
    return [self, pausedAt, className, reason] {
        HomeFlowManager* manager = self.Get();
        if (!manager || !manager->_isPaused || !pausedAt || manager->_currentStep.Get() != pausedAt.Get())
            return;
        manager->_isPaused = false;
        LogUtils::Log("[HOMEFLOW] Resumed at " + className + " (" + reason + ")", Grey);
    };
}

void HomeFlowManager::PauseFlowCore(const std::type_info& type, const std::string& reason) {
    HomeFlowStepSO* step = _currentStep.Get();
    // Compares the exact dynamic type: a step of a class derived from the named one does not
    // match. A step can therefore pause the flow only during its own turn.
    if (!step || _isPaused || typeid(*step) != type) return;
    _isPaused = true;
    LogUtils::Log("[HOMEFLOW] Paused by " + step->TypeNameOf() + " (" + reason + ")", Grey);
}

void HomeFlowManager::ResumeFlowCore(const std::type_info& type, const std::string& reason) {
    HomeFlowStepSO* step = _currentStep.Get();
    // Both ways of pausing share one flag, so this also ends a pause made by PauseCurrentFlow if
    // the current step has this type.
    if (!step || !_isPaused || typeid(*step) != type) return;
    _isPaused = false;
    LogUtils::Log("[HOMEFLOW] Resumed by " + step->TypeNameOf() + " (" + reason + ")", Grey);
}
