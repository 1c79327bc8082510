#include "events/nightmare/DizivUdedaruveService.h"

#include <exception>
#include <string>

#include "events/EventPayloadStorage.h"
#include "events/nightmare/DizivUdedaruveDebug.h"
#include "events/nightmare/DizivUdedaruveLbAuth.h"
#include "events/nightmare/DizivUdedaruveSchedule.h"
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

struct ServerWindow {
    platform::DateTime startUtc;
    platform::DateTime endUtc;
};

// The last server state of this run. The tick clock measures the time since it arrived, so a
// device clock moved in between does not move the event's clock.
struct ServerState {
    bool known = false;
    platform::DateTime serverUtc;
    int64_t tickAtArrivalMs = 0;
    std::optional<ServerWindow> window;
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
    std::string overrideId = DizivUdedaruveDebug::LbEventIdOverride();
    return overrideId.empty() ? std::string(LbEventId) : overrideId;
}

std::shared_ptr<DizivUdedaruvePayload> DizivUdedaruveService::FindPayload() {
    auto payload = EventPayloadStorage::Find<DizivUdedaruvePayload>(EventId);
    // A payload of another leaderboard event stays stored until a join replaces it.
    if (payload && !payload->lbEventId.empty() && payload->lbEventId != CurrentLbEventId()) return nullptr;
    return payload;
}

bool DizivUdedaruveService::IsEnabled() {
    const platform::DeviceStore* store = platform::Engine::CurrentStore();
    const bool blocked = store && store->GetInt("dev_diziv_udedaruve_block_event", 0) == 1;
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
    if (store && store->GetInt("dev_diziv_udedaruve_prefer_trusted_time", 0) == 1) {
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
    return text.empty() ? std::string(DefaultLifecycle) : text;
}

void DizivUdedaruveService::ApplyServerState(const DizivUdedaruveLbState& state) {
    // Placeholder: the server clock takes the state.
    ServerState& server = Server();
    server.known = true;
    server.serverUtc = platform::DateTime::FromUnixTimeMilliseconds(state.ServerNowMs);
    server.tickAtArrivalMs = platform::DeviceClock::TickCount64();
    if (state.StartAtMs < state.EndAtMs)
        server.window = ServerWindow{platform::DateTime::FromUnixTimeMilliseconds(state.StartAtMs),
                                     platform::DateTime::FromUnixTimeMilliseconds(state.EndAtMs)};
    ServerStateRefreshed();
}

void DizivUdedaruveService::ForgetServerState() { Server() = ServerState{}; }

bool DizivUdedaruveService::IsNextLevelNightmare() {
    if (cadenceOverride_) return cadenceOverride_->nextIsNightmare;
    std::shared_ptr<DizivUdedaruvePayload> payload;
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

// Placeholder: the read side of the service.
bool DizivUdedaruveService::IsCurrentEventPayload(const DizivUdedaruvePayload*, const std::string&) { return false; }
void DizivUdedaruveService::SavePayload(const std::shared_ptr<DizivUdedaruvePayload>&) {}
bool DizivUdedaruveService::IsUnlocked(int32_t level) { return GetConfig().IsUnlocked(level); }
DizivUdedaruvePhase DizivUdedaruveService::GetPhaseAt(platform::DateTime) { return DizivUdedaruvePhase::Invalid; }
DizivUdedaruvePhase DizivUdedaruveService::GetPhase() { return GetPhaseAt(NowUtc()); }
bool DizivUdedaruveService::IsTrustedTimeInWindow() { return false; }
std::optional<platform::DateTime> DizivUdedaruveService::GetServerUtcOrNull() { return std::nullopt; }
bool DizivUdedaruveService::HasJoined() { return false; }
bool DizivUdedaruveService::IsProvisionalJoin() { return false; }
bool DizivUdedaruveService::CanJoin(int32_t) { return false; }
int32_t DizivUdedaruveService::GetDisplayTokens() { return 0; }
int32_t DizivUdedaruveService::GetLastSeenRank() { return 0; }
void DizivUdedaruveService::SetLastSeenRank(int32_t) {}
std::string DizivUdedaruveService::GetOrCreateGroupId() { return "local-none"; }
std::string DizivUdedaruveService::CreateLocalGroupId(int64_t, int32_t) { return {}; }
DizivUdedaruveIconState DizivUdedaruveService::GetHomeIconState() { return DizivUdedaruveIconState::Hidden; }
void DizivUdedaruveService::NotifyHomeIconStateChanged() {}
bool DizivUdedaruveService::TryGetTimeRemaining(platform::TimeSpan& remaining) {
    remaining = {};
    return false;
}
bool DizivUdedaruveService::TryGetTimeUntilStart(int32_t, platform::TimeSpan& span) {
    span = {};
    return false;
}
bool DizivUdedaruveService::TryGetTimeUntilEnd(platform::TimeSpan& span) {
    span = {};
    return false;
}
