#include "events/streaks/season_pass/MasterPassEndStepSO.h"

#include <string>
#include <vector>

#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "home/screen/HomeFrame.h"
#include "level_flow/lives/GoldenBenefitReconciliationService.h"
#include "platform/engine/Object.h"

bool MasterPassEndStepSO::OnCanExecute() {
    GoldenBenefitReconciliationService::ReconcileCurrent();
    if (!EventService::IsMasterPassEnabled() || MasterPassService::IsBlockedByTimeCheat()) return false;
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    if (!payload || payload->endedSession) return false;
    std::vector<std::string> passKeys;
    if (payload->joinedSession && !payload->startedSession && EventService::IsMasterPassEnabled(passKeys)) {
        // A season the player never started: a new cycle brings the next season's record.
        if (EventCycleManager* cycles = EventCycleManager::Instance()) {
            cycles->ProcessCycleOnHomeEnter(
                MasterPassService::EventId,
                [passKeys] {
                    MasterPassService::InitPayload(passKeys);
                    if (HomeFrame* home = platform::FindObjectOfType<HomeFrame>()) {
                        home->CheckShowButtonMasterPass();
                        home->ResetMasterPassButtonProgress();
                    }
                },
                false);
        }
    }
    return false;
}

platform::Routine MasterPassEndStepSO::OnExecute() {
    GoldenBenefitReconciliationService::ReconcileCurrent();
    co_return;
}
