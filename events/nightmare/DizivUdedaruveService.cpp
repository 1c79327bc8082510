#include "events/nightmare/DizivUdedaruveService.h"

#include <exception>
#include <string>

#include "events/nightmare/DizivUdedaruveLbAuth.h"
#include "events/nightmare/DizivUdedaruveSchedule.h"
#include "events/nightmare/DizivUdedaruveTrackingService.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DeviceClock.h"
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

// The last server state of this run. The tick clock measures the time since it arrived, so a
// device clock moved in between does not move the event's clock.
struct ServerState {
    bool known = false;
    platform::DateTime serverUtc;
    int64_t tickAtArrivalMs = 0;
    std::optional<DizivUdedaruveService::ServerWindow> window;
};

ServerState& Server() {
    static ServerState state;
    return state;
}

// The lifecycle window, parsed once per text: the countdowns ask it every second.
struct WindowCache {
    bool parsed = false;
    std::string text;
    bool ok = false;
    platform::DateTime start, end;
};

bool CachedWindow(const std::string& text, platform::DateTime& start, platform::DateTime& end) {
    static WindowCache cache;
    if (!cache.parsed || cache.text != text) {
        cache.ok = DizivUdedaruveSchedule::TryGetWindowUtc(text, cache.start, cache.end);
        cache.text = text;
        cache.parsed = true;
    }
    start = cache.start;
    end = cache.end;
    return cache.ok;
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
    if (!IsEnabled()) return false;
    platform::DateTime start, end;
    if (!TryGetWindowUtc(start, end)) return false;
    const platform::DateTime now = NowUtc();
    return start <= now && now < end;
}

platform::DateTime DizivUdedaruveService::NowUtc() {
    const ServerState& server = Server();
    if (server.known) {
        const int64_t elapsedMs = platform::DeviceClock::TickCount64() - server.tickAtArrivalMs;
        return server.serverUtc + platform::TimeSpan::FromTicks(elapsedMs * platform::TimeSpan::TicksPerMillisecond);
    }
    const platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (store && store->GetInt(PreferTrustedTimePrefsKey, 0) == 1) {
        platform::DateTime trusted;
        if (TryGetServerUtc(trusted)) return trusted;
    }
    return platform::DateTime::UtcNow();
}

bool DizivUdedaruveService::TryGetServerUtc(platform::DateTime& utc) {
    utc = platform::DateTime::MinValue();
    // Only a provider that runs is asked: creating one here would start requests of its own.
    TrustTimeProvider* provider = platform::Engine::Current() ? platform::FindObjectOfType<TrustTimeProvider>() : nullptr;
    if (!provider) return false;
    if (!provider->IsTrusted()) {
        provider->RequestTrustedTime();
        return false;
    }
    utc = provider->Now().UtcDateTime();
    return true;
}

bool DizivUdedaruveService::TryGetWindowUtc(platform::DateTime& startUtc, platform::DateTime& endUtc) {
    const ServerState& server = Server();
    if (server.known && server.window) {
        startUtc = server.window->startUtc;
        endUtc = server.window->endUtc;
        return true;
    }
    return CachedWindow(GetLifecycleJson(), startUtc, endUtc);
}

std::string DizivUdedaruveService::GetLifecycleJson() {
    std::string text = CV_Data::GetStringData(LifecycleRemoteKey).value_or(std::string());
    return text.empty() ? std::string(BuiltInLifecycle) : text;
}

void DizivUdedaruveService::ApplyServerState(platform::DateTime serverNowUtc, std::optional<ServerWindow> window) {
    ServerState& server = Server();
    server.known = true;
    server.serverUtc = platform::DateTime::SpecifyKind(serverNowUtc, platform::DateTimeKind::Utc);
    server.tickAtArrivalMs = platform::DeviceClock::TickCount64();
    // A window with its end not after its start is no window: the lifecycle's stays in force.
    if (window && window->startUtc < window->endUtc) {
        server.window = window;
    } else if (window) {
        platform::Debug::LogWarning("[DizivUdedaruve] the server's window ends before it starts: ignored");
    }
    ServerStateRefreshed();
}

void DizivUdedaruveService::ForgetServerState() { Server() = ServerState{}; }

bool DizivUdedaruveService::IsNextLevelNightmare() {
    if (cadenceOverride_) return cadenceOverride_->nextIsNightmare;
    std::optional<DizivUdedaruvePayload> payload;
    try {
        payload = FindPayload();
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[DizivUdedaruve] next level: the payload cannot be read: ") + e.what());
        return false;
    }
    if (!payload || !payload->joined || payload->finishedPopupShown) return false;
    // The cadence comes with the event: until then it never puts a nightmare next.
    constexpr bool cadenceSaysNightmare = false;
    return cadenceSaysNightmare && IsActive();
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
