#include "events/streaks/season_pass/MasterPassHomeEntries.h"

#include <string>
#include <utility>
#include <vector>

#include "events/MasterPassPayload.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassHalloweenPassMigrationStep.h"
#include "events/streaks/season_pass/MasterPassIconHomeSceneManager.h"
#include "events/streaks/season_pass/MasterPassNotify.h"
#include "events/streaks/season_pass/ui/MasterPassPopup.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/MasterPassSummerPassMigrationStep.h"
#include "home/screen/HomeEntries.h"
#include "home/screen/HomeSeasonPass.h"
#include "platform/engine/GameObject.h"

void RegisterMasterPassHomeEntries() {
    HomeMasterPassParts parts;
    parts.addNotify = [](platform::GameObject& button) -> HomeNoticeDot* {
        return button.AddComponent<MasterPassNotify>();
    };
    parts.addIcons = [](platform::GameObject& column) -> HomePassIcons* {
        return column.AddComponent<MasterPassIconHomeSceneManager>();
    };
    parts.initPayload = [](const std::vector<std::string>& enabledPassKeys) {
        MasterPassService::InitPayload(enabledPassKeys);
    };
    parts.isPendingEndSessionSettlement = [](const MasterPassPayload* payload) {
        return MasterPassService::IsPendingEndSessionSettlement(payload);
    };
    parts.findPayload = [] { return MasterPassService::FindPayload(); };
    parts.savePayload = [](const MasterPassPayload* payload) { MasterPassService::SavePayload(payload); };
    parts.refreshTimeCheatState = [](MasterPassPayload* payload) {
        return MasterPassService::RefreshTimeCheatState(payload);
    };
    parts.isTimeSkipper = [] { return MasterPassService::_isTimeSkipper; };
    parts.isUnlockFeature = [] { return MasterPassService::IsUnlockFeature(); };
    parts.isUnlockHint = [] { return MasterPassService::IsUnlockHint(); };
    parts.convertToStage = [](const MasterPassPayload* payload, int32_t tokens) {
        return MasterPassService::ConvertToStage(payload, tokens);
    };
    parts.thresholdAt = [](const MasterPassPayload* payload, int32_t stage) {
        return MasterPassService::ThresholdAt(payload, stage);
    };
    parts.currentStage = [] { return MasterPassService::CurrentStage(); };
    parts.isMasterPassFinished = [] { return MasterPassService::IsMasterPassFinished(); };
    parts.getEffectiveEventId = [](const MasterPassPayload* payload) {
        return MasterPassService::GetEffectiveEventId(payload);
    };
    parts.getMetricoveFeatureType = [](const MasterPassPayload* payload) {
        return static_cast<int32_t>(MasterPassService::GetMetricoveFeatureType(payload));
    };
    parts.maxStage = [](const MasterPassPayload* payload) {
        MasterPassConfigManagement* config = MasterPassConfigManagement::Instance();
        return config ? config->MaxStage(payload) : 0;
    };
    parts.maxBankCoin = [](const MasterPassPayload* payload) {
        MasterPassConfigManagement* config = MasterPassConfigManagement::Instance();
        return config ? config->MaxBankCoin(payload) : 0;
    };
    parts.getTokenRequired = [](const MasterPassPayload* payload, int32_t stage) {
        return MasterPassConfigManagement::GetTokenRequired(payload, stage);
    };
    parts.pushPopup = [](const MasterPassPayload* payload) {
        return MasterPassConfigManagement::PushMasterPassPopup(payload);
    };
    parts.summerReconcileCurrentCycle = [] { MasterPassSummerPassMigrationStep::ReconcileCurrentCycle(); };
    parts.halloweenReconcileCurrentCycle = [] {
        MasterPassHalloweenPassMigrationStep::ReconcileCurrentCycle();
    };
    HomeMasterPass::Register(std::move(parts));

    HomeEntry entry;
    entry.sessionEventId = MasterPassService::EventId;
    entry.payloadAbsentOrEnded = [] {
        const MasterPassPayload* payload = MasterPassService::FindPayload();
        return !payload || payload->endedSession;
    };
    HomeEntries::Register(MasterPassService::EventId, std::move(entry));
}

void UnregisterMasterPassHomeEntries() {
    HomeEntries::Unregister(MasterPassService::EventId);
    HomeMasterPass::Unregister();
}
