#include "player_data/cloud/CloudSyncService.h"

#include <exception>
#include <string>
#include <utility>

#include "analytics/Metricove.h"
#include "events/EventIds.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "framework/kit/KitVariableRegistry.h"
#include "gameplay/level_data/UserScoringData.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "player_data/record/MiniGameData1.h"
#include "remote_config/UserSegmentUtils.h"

void CloudSyncService::SyncCloudInBackground(SyncReason reason) {
    requests_.push_back(reason);
    // No signed-in player exists yet (sign-in comes with the account feature): nothing to save.
}

void CloudSyncService::ReloadRuntimeDataFromPrefs() {
    // Each record in its own guard: one unreadable record must not keep the others on their
    // pre-restore state.
    const std::pair<const char*, void (*)()> loads[] = {
        {"GameData", &GameData::Load},
        {"UserScoringData", &UserScoringData::Load},
        {"MiniGameData1", &MiniGameData1::Load},
        // Without it the record held from before the restore would be saved over the restored one
        // at the next pause.
        {"Metricove", &Metricove::Reload},
        // The event index is held in memory; the restored one replaces it before any feature
        // writes its pre-restore copy back.
        {"EventIndexStorage", &EventIndexStorage::Load}};
    for (const auto& [name, load] : loads) {
        try {
            load();
        } catch (const std::exception& e) {
            platform::Debug::LogError(std::string("[CloudSync] Reload of ") + name + " failed: " + e.what());
        }
    }
    // Cached payloads are the pre-restore objects: drop them so every feature reads the restored
    // text. Each id on its own: a failure of one leaves the others dropped.
    for (const std::string& id : EventIds::All()) {
        try {
            EventPayloadStorage::ResetCache(id);
        } catch (const std::exception& e) {
            platform::Debug::LogError("[CloudSync] Reload of the payload of " + id + " failed: " + e.what());
        }
    }
    // Kit values whose key the restore removed drop the value remembered from before it.
    KitVariableRegistry::ResetAll();
    // The segment's spend averages are worked out from the restored history.
    UserSegmentUtils::LoadAvgCoinSpendTierData();
}
