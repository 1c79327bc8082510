/*
 * Wraps a step's two overridable hooks: CanExecute wipes the previous answer before OnCanExecute
 * decides, and Execute runs OnExecute only if that decision left an ok result. The result thus
 * carries both the permission and the reason from check to run. The first-open flag is separate
 * and lives in the current engine's device store.
 */
#include "home/flow/HomeFlowStepSO.h"

#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"

namespace {

constexpr const char* TriggerOpenedPrefix = "trigger_first_opened_";

}  // namespace

bool HomeFlowStepSO::SetResultOk(int32_t reason) {
    _result.ok = true;
    _result.reason = reason;
    return true;
}

bool HomeFlowStepSO::IsTriggerOpened() const {
    auto* store = platform::Engine::CurrentStore();
    return store && store->GetInt(TriggerOpenedPrefix + TriggerOpenedName(), 0) != 0;
}

void HomeFlowStepSO::SetTriggerOpened() {
    auto* store = platform::Engine::CurrentStore();
    if (!store) return;
    store->SetInt(TriggerOpenedPrefix + TriggerOpenedName(), 1);
    // Flushed at once: a step that showed its first-time popup must not show it again after a crash.
    store->Flush();
}

bool HomeFlowStepSO::CanExecute() {
    _result = Result{};
    // A skip mark from an earlier run must not leak into this one. ForceBypassQuotaFlag is not
    // touched here; ResetPerCycleFlags clears it.
    SkipShowCountThisRun = false;
    return OnCanExecute();
}

platform::Routine HomeFlowStepSO::Execute() {
    // The gate is the stored result, not the value OnCanExecute returned: a step that returns true
    // without calling SetResultOk ends here and opens nothing.
    if (!_result.ok) co_return;
    co_await OnExecute();
}

std::string_view HomeFlowCategoryName(HomeFlowCategory category) {
    switch (category) {
        case HomeFlowCategory::Special:
            return "Special";
        case HomeFlowCategory::FollowUp:
            return "FollowUp";
        case HomeFlowCategory::EventFeature:
            return "EventFeature";
        case HomeFlowCategory::EventIAP:
            return "EventIAP";
        case HomeFlowCategory::RecurringFeature:
            return "RecurringFeature";
        case HomeFlowCategory::RecurringIAP:
            return "RecurringIAP";
        case HomeFlowCategory::Utility:
            return "Utility";
    }
    // Reached only by a number cast to the enum that matches no enumerator, such as 7.
    return "Unknown";
}
