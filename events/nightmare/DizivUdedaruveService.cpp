#include "events/nightmare/DizivUdedaruveService.h"

#include <exception>
#include <string>

#include "events/nightmare/DizivUdedaruveLbAuth.h"
#include "events/nightmare/DizivUdedaruveTrackingService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "player_data/cloud/CloudSyncService.h"
#include "remote_config/CV_Data.h"

namespace {

struct ConfigCache {
    bool parsed = false;
    std::optional<std::string> text;
    DizivUdedaruveConfig config;
};

ConfigCache& Cache() {
    static ConfigCache cache;
    return cache;
}

}  // namespace

DizivUdedaruveConfig& DizivUdedaruveService::GetConfig() {
    ConfigCache& cache = Cache();
    std::optional<std::string> text = CV_Data::GetStringData(ConfigRemoteKey);
    if (cache.parsed && cache.text == text) return cache.config;
    cache.config = DizivUdedaruveConfig::Parse(text.value_or(std::string()));
    cache.text = std::move(text);
    cache.parsed = true;
    return cache.config;
}

void DizivUdedaruveService::ForgetConfig() {
    Cache() = ConfigCache{};
}

std::string DizivUdedaruveService::CurrentLbEventId() {
    const platform::DeviceStore* store = platform::Engine::CurrentStore();
    std::string overrideId = store ? store->GetString(LbEventIdPrefsKey, "") : std::string();
    return overrideId.empty() ? std::string(LbEventId) : overrideId;
}

std::optional<DizivUdedaruvePayload> DizivUdedaruveService::FindPayload() {
    const platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store || !store->HasKey(PayloadKey)) return std::nullopt;
    auto payload = platform::JsonUtility::FromJson<DizivUdedaruvePayload>(store->GetString(PayloadKey, ""));
    // A payload of another leaderboard event stays stored until a join replaces it.
    if (!payload.lbEventId.empty() && payload.lbEventId != CurrentLbEventId()) return std::nullopt;
    return payload;
}

bool DizivUdedaruveService::IsEnabled() {
    const platform::DeviceStore* store = platform::Engine::CurrentStore();
    const bool blocked = store && store->GetInt(BlockEventPrefsKey, 0) == 1;
    return !blocked && GetConfig().enable;
}

bool DizivUdedaruveService::IsActive() {
    // Inside the event window is not known before the event's schedule exists: never active.
    return false;
}

void DizivUdedaruveService::PushProgressToCloud() {
    if (!DizivUdedaruveLbAuth::CloudSyncAvailable()) return;
    try {
        CloudSyncService::SyncCloudInBackground(SyncReason::SaveTrigger);
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[DizivUdedaruve] cloud push failed: ") + e.what());
    }
}

bool DizivUdedaruveTrackingService::IsCurrentLiveOps() {
    try {
        const std::optional<DizivUdedaruvePayload> payload = DizivUdedaruveService::FindPayload();
        return payload && payload->joined && payload->joinConfirmed && !payload->finishedPopupShown &&
               DizivUdedaruveService::IsActive();
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[DizivUdedaruve] current_liveops: the payload cannot be read: ") +
                                  e.what());
        return false;
    }
}
