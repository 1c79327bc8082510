#include "events/streaks/season_pass/MasterPassEndStepSO.h"

#include "level_flow/lives/GoldenBenefitReconciliationService.h"

bool MasterPassEndStepSO::OnCanExecute() {
    GoldenBenefitReconciliationService::ReconcileCurrent();
    return false;
}

platform::Routine MasterPassEndStepSO::OnExecute() {
    GoldenBenefitReconciliationService::ReconcileCurrent();
    co_return;
}
