/*
 * Offers a joined but unstarted pass cycle in the home flow by showing its unlock popup. The check
 * and the run both rely on WaitsForPlay, which turns false once the popup's Play marks the session
 * started, so a started cycle is not offered again.
 */
#include "events/streaks/season_pass/MasterPassStartStepSO.h"

#include "events/EventService.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"

namespace {

bool WaitsForPlay(const MasterPassPayload* payload) {
    return payload && payload->joinedSession && !payload->startedSession && !payload->endedSession &&
           MasterPassService::IsUnlockFeature();
}

}  // namespace

HomeFlowCategory MasterPassStartStepSO::CategoryForFlow() const {
    const int32_t skin = MasterPassService::GetEffectiveEventId(MasterPassService::FindPayload());
    // Skin 0 and the -1 of a missing record keep the step's own category.
    if (skin >= 1 && skin <= 3) {
        platform::Debug::Log("Master pass step - is seasonal pass");
        return HomeFlowCategory::EventFeature;
    }
    return category;
}

bool MasterPassStartStepSO::OnCanExecute() {
    if (!EventService::IsMasterPassEnabled() || MasterPassService::IsBlockedByTimeCheat()) return false;
    if (!WaitsForPlay(MasterPassService::FindPayload())) return false;
    platform::Debug::Log("master_pass: active_session");
    const GameData* record = GameData::Instance();
    // The force mark is only read here; OnExecute clears it, so asking whether the step can run
    // does not use it up.
    if (record && record->HasForced(Feature::MasterPass)) MarkForceBypassThisCycle();
    return SetResultOk(0);
}

platform::Routine MasterPassStartStepSO::OnExecute() {
    if (!EventService::IsMasterPassEnabled()) co_return;
    if (GameData* record = GameData::Instance(); record && record->HasForced(Feature::MasterPass))
        record->ClearForced(Feature::MasterPass);
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    // The record is tested again because the check and the run are separate calls.
    if (!WaitsForPlay(payload)) co_return;
    // The skin's unlock popup; its Play keeps the flow paused here until the board closes.
    co_await MasterPassConfigManagement::PushMasterPassUnlockPopupIE(payload);
}
