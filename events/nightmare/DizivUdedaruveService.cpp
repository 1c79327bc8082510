/*
 * Answers the rest of the game's questions about the event from three sources: the remote texts,
 * the stored payload and two clocks. Phase and countdowns go through TryGetWindowUtc, which
 * prefers the server's window to the lifecycle text, and compare it with the event clock;
 * IsTrustedTimeInWindow makes the same comparison at trusted time. Player questions go through
 * FindPayload, so a payload of another leaderboard event reads as no participation. Changes to the
 * payload must be followed by SavePayload to be stored. Parsed configuration and lifecycle window
 * are kept in static caches keyed by their text.
 */
#include "events/nightmare/DizivUdedaruveService.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "events/EventPayloadStorage.h"
#include "events/nightmare/DizivUdedaruveDebug.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbAuth.h"
#include "events/nightmare/DizivUdedaruveSchedule.h"
#include "events/nightmare/DizivUdedaruveServerClock.h"
#include "events/nightmare/DizivUdedaruveTimeProvider.h"
#include "platform/engine/Debug.h"
#include "player_data/cloud/CloudSyncService.h"
#include "remote_config/CV_Data.h"

namespace {

// The flag is needed beside the text: a fresh cache holds no text, which would otherwise compare
// equal to a missing remote text and pass for a parsed one.
struct ConfigCache {
    bool parsed = false;
    std::optional<std::string> text;
    DizivUdedaruveConfig config;
};

// Built at the first call, so it does not depend on the order in which other files' statics are
// set up.
ConfigCache& Cache() {
    static ConfigCache cache;
    return cache;
}

// The lifecycle window, parsed once per text: the countdowns ask it every second.
struct WindowCache {
    bool parsed = false;
    std::string text;
    bool ok = false;
    platform::DateTime start, end;
};

// A text that fails to parse is remembered as well: ok stays false and the text is not parsed
// again until it changes. The outputs are written even then, so callers must go by the result.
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
    // Compares optionals, so a missing text and an empty one count as different and cause one more
    // parse, although both are parsed as an empty string.
    if (cache.parsed && cache.text == text) return cache.config;
    // Assigned into the same object, so a reference handed out earlier shows the new values.
    cache.config = DizivUdedaruveConfig::Parse(text.value_or(std::string()));
    // Moved only after Parse has had its copy of the text.
    cache.text = std::move(text);
    cache.parsed = true;
    return cache.config;
}

void DizivUdedaruveService::ForgetConfig() {
    // Resets the object in place: references from GetConfig remain valid but show default values
    // until the next GetConfig.
    Cache() = ConfigCache{};
}

std::string DizivUdedaruveService::GetLifecycleJson() {
    std::string text = CV_Data::GetStringData(LifecycleRemoteKey).value_or(std::string());
    return text.empty() ? std::string(DefaultLifecycle) : text;
}

std::string DizivUdedaruveService::CurrentLbEventId() {
    std::string overrideId = DizivUdedaruveDebug::LbEventIdOverride();
    return overrideId.empty() ? std::string(LbEventId) : overrideId;
}

std::shared_ptr<DizivUdedaruvePayload> DizivUdedaruveService::FindPayload() {
    // Remembered between calls: the countdowns ask every frame, and an unreadable text is read (and
    // its error logged) again only once the store or the cache changed.
    static EventPayloadStorage::FindMemo memo;
    auto payload = EventPayloadStorage::Find<DizivUdedaruvePayload>(EventId, memo);
    // A payload of another leaderboard event stays stored until a join replaces it.
    if (!IsCurrentEventPayload(payload.get(), CurrentLbEventId())) return nullptr;
    return payload;
}

bool DizivUdedaruveService::IsCurrentEventPayload(const DizivUdedaruvePayload* payload, const std::string& lbEventId) {
    // A payload without an id counts as current; SavePayload gives it the id at its next save.
    // With "a" stored and "b" current the answer is false.
    return payload && (payload->lbEventId.empty() || payload->lbEventId == lbEventId);
}

void DizivUdedaruveService::SavePayload(const std::shared_ptr<DizivUdedaruvePayload>& payload) {
    if (!payload) return;
    // Only an empty id is filled, so saving never moves a payload from one leaderboard event to
    // another.
    if (payload->lbEventId.empty()) payload->lbEventId = CurrentLbEventId();
    EventPayloadStorage::SaveNow(EventId, payload);
}

bool DizivUdedaruveService::IsEnabled() { return !DizivUdedaruveDebug::BlockEvent() && GetConfig().enable; }

bool DizivUdedaruveService::IsUnlocked(int32_t level) { return GetConfig().IsUnlocked(level); }

bool DizivUdedaruveService::TryGetWindowUtc(platform::DateTime& startUtc, platform::DateTime& endUtc) {
    // Asked on each call, so the countdowns and the phase switch to the server's window as soon as
    // a state is applied, and back to the lifecycle after it is cleared.
    if (DizivUdedaruveServerClock::TryGetWindowUtc(startUtc, endUtc)) return true;
    return CachedWindow(GetLifecycleJson(), startUtc, endUtc);
}

DizivUdedaruvePhase DizivUdedaruveService::GetPhaseAt(platform::DateTime time) {
    // The server's window once it answered in this run, else the lifecycle's (parsed once per
    // text): both compare the same way, start included, end excluded.
    platform::DateTime start, end;
    if (!TryGetWindowUtc(start, end)) return DizivUdedaruvePhase::Invalid;
    const platform::DateTime utc = DizivUdedaruveSchedule::ToUtc(time);
    if (utc < start) return DizivUdedaruvePhase::NotStarted;
    // For a window from the 6th 00:00 to the 13th 00:00, the 13th at 00:00:00 is already Ended and
    // one second earlier is still Active.
    if (utc >= end) return DizivUdedaruvePhase::Ended;
    return DizivUdedaruvePhase::Active;
}

DizivUdedaruvePhase DizivUdedaruveService::GetPhase() { return GetPhaseAt(NowUtc()); }

bool DizivUdedaruveService::IsActive() { return IsEnabled() && GetPhase() == DizivUdedaruvePhase::Active; }

bool DizivUdedaruveService::IsTrustedTimeInWindow() {
    // Checked first so that a disabled event does not start a trusted-time request.
    if (!IsEnabled()) return false;
    platform::DateTime trusted;
    // False also while trusted time is unknown, so it does not prove that the window is over.
    return TryGetServerUtc(trusted) && GetPhaseAt(trusted) == DizivUdedaruvePhase::Active;
}

std::optional<platform::DateTime> DizivUdedaruveService::GetServerUtcOrNull() {
    platform::DateTime trusted;
    if (!TryGetServerUtc(trusted)) return std::nullopt;
    return trusted;
}

bool DizivUdedaruveService::TryGetServerUtc(platform::DateTime& utc) {
    return DizivUdedaruveTimeProvider::TryGetTrustedUtc(utc);
}

platform::DateTime DizivUdedaruveService::NowUtc() { return DizivUdedaruveTimeProvider::NowUtc(); }

bool DizivUdedaruveService::HasJoined() {
    const auto payload = FindPayload();
    return payload && payload->joined;
}

bool DizivUdedaruveService::IsProvisionalJoin() {
    const auto payload = FindPayload();
    return payload && payload->joined && !payload->joinConfirmed;
}

bool DizivUdedaruveService::CanJoin(int32_t level) {
    if (!IsActive() || !IsUnlocked(level)) return false;
    const auto payload = FindPayload();
    // A stored payload that is not joined does not stand in the way; TryJoin reuses it.
    return !payload || !payload->joined;
}

int32_t DizivUdedaruveService::GetDisplayTokens() {
    const auto payload = FindPayload();
    return payload ? payload->confirmedTokens : 0;
}

int32_t DizivUdedaruveService::GetLastSeenRank() {
    const auto payload = FindPayload();
    return payload ? payload->lastSeenRank : 0;
}

void DizivUdedaruveService::SetLastSeenRank(int32_t rank) {
    const auto payload = FindPayload();
    // An unchanged rank returns early because each save writes and flushes at once.
    if (!payload || payload->lastSeenRank == rank) return;
    payload->lastSeenRank = rank;
    SavePayload(payload);
}

std::string DizivUdedaruveService::GetOrCreateGroupId() {
    const auto payload = FindPayload();
    // This placeholder is returned but not stored, so a later join still gets its own id.
    if (!payload || !payload->joined) return std::string(LocalGroupIdPrefix) + "none";
    if (payload->groupId.empty()) {
        // Built from the join itself: second 1700000000 at level 12 gives "local-1700000000-12".
        // It holds until the service names a group.
        payload->groupId = CreateLocalGroupId(payload->joinUtcUnix, payload->joinLevel);
        SavePayload(payload);
    }
    return payload->groupId;
}

std::string DizivUdedaruveService::CreateLocalGroupId(int64_t unixSeconds, int32_t level) {
    return std::string(LocalGroupIdPrefix) + std::to_string(unixSeconds) + "-" + std::to_string(level);
}

DizivUdedaruveIconState DizivUdedaruveService::GetHomeIconState() {
    const auto payload = FindPayload();
    // The shown end popup hides the icon whatever the phase, even if a new server window makes the
    // event active again.
    if (!payload || !payload->joined || payload->finishedPopupShown || !IsEnabled())
        return DizivUdedaruveIconState::Hidden;
    switch (GetPhase()) {
        case DizivUdedaruvePhase::Active: return DizivUdedaruveIconState::Active;
        case DizivUdedaruvePhase::Ended: return DizivUdedaruveIconState::Finished;
        case DizivUdedaruvePhase::NotStarted:
        case DizivUdedaruvePhase::Invalid: break;
    }
    return DizivUdedaruveIconState::Hidden;
}

void DizivUdedaruveService::NotifyHomeIconStateChanged() {
    if (!HomeIconStateChanged.Empty()) HomeIconStateChanged();
}

bool DizivUdedaruveService::TryGetTimeRemaining(platform::TimeSpan& remaining) {
    remaining = platform::TimeSpan::Zero();
    platform::DateTime start, end;
    if (!TryGetWindowUtc(start, end)) return false;
    const platform::TimeSpan left = end - NowUtc();
    // After the end the result is still true with zero left, which tells an ended event from one
    // without a window. Before the start it counts to the end: two days ahead of a seven-day
    // window gives nine days.
    if (left > platform::TimeSpan::Zero()) remaining = left;
    return true;
}

bool DizivUdedaruveService::TryGetTimeUntilStart(int32_t level, platform::TimeSpan& span) {
    span = platform::TimeSpan::Zero();
    if (HasJoined() || !IsEnabled() || !IsUnlocked(level)) return false;
    platform::DateTime start, end;
    if (!TryGetWindowUtc(start, end)) return false;
    const platform::DateTime now = NowUtc();
    // At the exact start there is nothing left to wait for, in line with GetPhaseAt, which counts
    // that moment as Active.
    if (now >= start) return false;
    span = start - now;
    return true;
}

bool DizivUdedaruveService::TryGetTimeUntilEnd(platform::TimeSpan& span) {
    span = platform::TimeSpan::Zero();
    if (!HasJoined() || !IsEnabled()) return false;
    platform::DateTime start, end;
    if (!TryGetWindowUtc(start, end)) return false;
    const platform::DateTime now = NowUtc();
    // Only the end is checked, so a joined player also gets a span before the start.
    if (now >= end) return false;
    span = end - now;
    return true;
}

void DizivUdedaruveService::PushProgressToCloud() {
    if (!DizivUdedaruveLbAuth::CloudSyncAvailable()) return;
    try {
        // The push runs in the background; this guard sees only what the call itself throws.
        CloudSyncService::SyncCloudInBackground(SyncReason::SaveTrigger);
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[DizivUdedaruve] cloud push failed: ") + e.what());
    }
}
