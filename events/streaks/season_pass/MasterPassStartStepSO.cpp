#include "events/streaks/season_pass/MasterPassStartStepSO.h"

#include "events/EventService.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/MasterPassUnlockPopup.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

bool WaitsForPlay(const MasterPassPayload* payload) {
    return payload && payload->joinedSession && !payload->startedSession && !payload->endedSession &&
           MasterPassService::IsUnlockFeature();
}

}  // namespace

HomeFlowCategory MasterPassStartStepSO::CategoryForFlow() const {
    const int32_t skin = MasterPassService::GetEffectiveEventId(MasterPassService::FindPayload());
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
    if (record && record->HasForced(Feature::MasterPass)) MarkForceBypassThisCycle();
    return SetResultOk(0);
}

platform::Routine MasterPassStartStepSO::OnExecute() {
    if (!EventService::IsMasterPassEnabled()) co_return;
    if (GameData* record = GameData::Instance(); record && record->HasForced(Feature::MasterPass))
        record->ClearForced(Feature::MasterPass);
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    if (!WaitsForPlay(payload)) co_return;
    FrameManager* frames = FrameManager::Instance();
    const MasterPassConfigManagement::Data* data =
        MasterPassConfigManagement::Instance() ? MasterPassConfigManagement::Instance()->FindData(
                                                     MasterPassService::GetEffectiveEventId(payload))
                                               : nullptr;
    if (!frames || !data || data->startSessionPopupPrefabPath.empty()) {
        platform::Debug::LogError("No the MasterPassUnlockPopup was found that matches the id " +
                                  std::to_string(MasterPassService::GetEffectiveEventId(payload)));
        co_return;
    }
    MasterPassUnlockPopup::RegisterTemplate();
    co_await frames->PushAndWait<MasterPassUnlockPopup>(data->startSessionPopupPrefabPath);
}
