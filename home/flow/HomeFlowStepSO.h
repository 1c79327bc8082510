#pragma once
// One step of the home auto-popup flow: a configuration asset that decides whether its popup
// should open on this home visit (OnCanExecute, which only decides) and opens it (OnExecute, a
// routine that ends when its popups are done). Every feature contributes its own step classes.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Routine.h"
#include "platform/engine/ScriptableObject.h"
#include "player_data/record/Feature.h"

enum class HomeFlowTrigger : int32_t { EntryToHome = 1, GameToHome = 2 };

// In priority order; the first four (below 4) are the top four categories.
enum class HomeFlowCategory : int32_t {
    Special = 0,
    FollowUp = 1,
    EventFeature = 2,
    EventIAP = 3,
    RecurringFeature = 4,
    RecurringIAP = 5,
    Utility = 6,
};

// The enumerator's name, as the flow's logs show it ("EventFeature").
std::string_view HomeFlowCategoryName(HomeFlowCategory category);

class HomeFlowStepSO : public platform::ScriptableObject {
  public:
    struct Result {
        bool ok = false;
        int32_t reason = 0;
    };

    std::string stepName;
    HomeFlowCategory category = HomeFlowCategory::Utility;
    bool hasDynamicCategory = false;
    bool ignoreCategoryOrder = false;
    Feature featureKey = Feature::None;
    bool ForceBypassQuotaFlag = false;
    bool SkipShowCountThisRun = false;

    // The category the flow uses; steps with hasDynamicCategory override it.
    virtual HomeFlowCategory CategoryForFlow() const { return category; }
    // True: the step is evaluated whatever the quotas.
    virtual bool IsForcedBeforeCanExecute() const { return false; }
    // Whether the step runs now; asked more than once per visit, so it opens nothing. A step that
    // is to run answers SetResultOk(reason).
    virtual bool OnCanExecute() = 0;
    // Opens the popup(s); ends when they are done.
    virtual platform::Routine OnExecute() = 0;

    bool SetResultOk(int32_t reason);
    int32_t GetReason() const { return _result.reason; }
    const Result& GetResult() const { return _result; }
    void MarkForceBypassThisCycle() { ForceBypassQuotaFlag = true; }
    void MarkSkipShowCountThisRun() { SkipShowCountThisRun = true; }
    // The device-store flag "trigger_first_opened_" + TriggerOpenedName() (false until set).
    bool IsTriggerOpened() const;
    void SetTriggerOpened();
    // The step's name in its first-open flag: stepName, unless a step keeps an older stored name.
    virtual std::string TriggerOpenedName() const { return stepName; }

    // Used by the manager: resets the result and the skip flag, then asks OnCanExecute.
    bool CanExecute();
    // Runs OnExecute to its end when the last check said ok; ends at once otherwise.
    platform::Routine Execute();
    void ResetPerCycleFlags() { ForceBypassQuotaFlag = false; }

  private:
    Result _result;
};
