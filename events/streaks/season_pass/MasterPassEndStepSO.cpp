/*
 * Offers an ended season pass to the home flow in two halves that share one test, IsDueForEnd. The
 * check does work of its own on the way: it may have a never-started season's record replaced, and
 * it moves the login time that decides whether the cycle is over. The run takes nothing over from
 * the check; it finds the payload again and repeats the test, so a record that changed in between
 * ends the step quietly.
 */
#include "events/streaks/season_pass/MasterPassEndStepSO.h"

#include <cstdint>
#include <string>
#include <vector>

#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/ui/MasterPassEndPopup.h"
#include "home/screen/HomeFrame.h"
#include "level_flow/lives/GoldenBenefitReconciliationService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Object.h"
#include "platform/time/DateTime.h"

namespace {

void RefreshPassButton() {
    if (HomeFrame* home = platform::FindObjectOfType<HomeFrame>()) home->CheckShowButtonMasterPass();
}

}  // namespace

bool MasterPassEndStepSO::IsDueForEnd(const MasterPassPayload* payload) {
    return payload && payload->startedSession && !payload->endedSession && MasterPassService::IsUnlockFeature() &&
           payload->EndSessionByTime();
}

bool MasterPassEndStepSO::OnCanExecute() {
    GoldenBenefitReconciliationService::ReconcileCurrent();
    if (!EventService::IsMasterPassEnabled() || MasterPassService::IsBlockedByTimeCheat()) return false;
    MasterPassPayload* payload = MasterPassService::FindPayload();
    if (!payload || payload->endedSession) return false;
    std::vector<std::string> passKeys;
    // This overload also fills passKeys. The callback below keeps its own copy of them, so it
    // doesn't depend on this call's locals.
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
        return false;
    }
    if (!payload->startedSession || !MasterPassService::IsUnlockFeature()) return false;
    // The login time only moves forward here (kept in memory; the clock check saves it).
    const int64_t now = platform::DateTime::Now().ToUnixTimeSeconds();
    // Must come before IsDueForEnd, which judges by this time. With 1000 stored and a clock set
    // back to 900, 1000 stays, so a finished cycle doesn't reopen.
    if (now >= payload->lastLoginUnixTime) payload->lastLoginUnixTime = now;
    if (!IsDueForEnd(payload)) return false;
    if (MasterPassEndPopup::TemplateFor(payload, false).empty()) {
        // Asked several times per visit: said once per ended cycle.
        static int64_t warnedEnd = 0;
        // The static outlives the visit; a cycle with another end time is logged again.
        if (warnedEnd != payload->endEventUnixTime) {
            warnedEnd = payload->endEventUnixTime;
            platform::Debug::LogWarning(
                "master_pass: the cycle has ended but its skin has no end popup; its settlement waits");
        }
        return false;
    }
    return SetResultOk(0);
}

platform::Routine MasterPassEndStepSO::OnExecute() {
    GoldenBenefitReconciliationService::ReconcileCurrent();
    if (!EventService::IsMasterPassEnabled()) co_return;
    MasterPassPayload* payload = MasterPassService::FindPayload();
    if (!IsDueForEnd(payload)) co_return;
    co_await MasterPassConfigManagement::PushMasterPassEndPopupIE(payload);
    // After the popup has hidden, so the button is judged by the settled record.
    RefreshPassButton();
}
