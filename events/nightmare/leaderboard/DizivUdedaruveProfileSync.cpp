/*
 * Sends the player's public profile to the service when it differs from the snapshot stored on the
 * device. SyncIfChanged goes through the in-flight, cool-down, account, online and store checks,
 * sends the profile and leaves the rest to OnAnswer. That stores the snapshot or sets a cool-down,
 * and may call SyncIfChanged again for a call remembered meanwhile. The cool-down and the send
 * time are kept in memory only, on the clock that Now reads.
 */
#include "events/nightmare/leaderboard/DizivUdedaruveProfileSync.h"

#include <cstdint>
#include <exception>
#include <string>

#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbApi.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbAuth.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/store/DeviceStore.h"

namespace {

using Sync = DizivUdedaruveProfileSync;
using Error = DizivUdedaruveLbError;

// An update whose answer has not come this long is given up at the next call, so a lost answer
// cannot stop every later sync of the run. The client answers within its own time-outs long
// before this.
constexpr double kAbandonAfterSeconds = 45.0;

bool inFlight = false;
// Set when a call arrives during an update; OnAnswer uses it up.
bool pendingRecheck = false;
// No update is sent before this moment; 0 means no cool-down.
double retryNotBefore = 0;
double sentAt = 0;
// Tells the answer of the update in flight from one given up or reset.
uint64_t requestSerial = 0;

bool DefaultOnline() { return DizivUdedaruveGameplay::IsOnlineNow(); }
double DefaultClock() { return platform::Time::realtimeSinceStartupAsDouble(); }

// An unset or throwing replacement clock falls back to the engine's, so the time checks have a
// value to work with.
double Now() {
    if (!Sync::Clock) return DefaultClock();
    try {
        return Sync::Clock();
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[DizivUdedaruve] lb-api: profile sync clock failed: ") + e.what());
        return DefaultClock();
    }
}

bool IsOnline() {
    if (!Sync::OnlineCheck) return DefaultOnline();
    try {
        return Sync::OnlineCheck();
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[DizivUdedaruve] lb-api: profile sync online check failed: ") +
                                  e.what());
        // A check that fails counts as offline: nothing is sent, and a later call tries again.
        return false;
    }
}

// Without a device store nothing is recorded, so the profile still counts as changed at the next
// call.
void Store(const std::string& snapshot) {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) return;
    store->SetString(Sync::SyncedProfileKey, snapshot);
    store->Save();
}

void OnAnswer(uint64_t serial, const std::string& snapshot, const DizivUdedaruveLbResult& result) {
    // Drops answers of updates given up or reset, and a second answer to the same update.
    if (!inFlight || serial != requestSerial) return;
    inFlight = false;
    switch (result.Error) {
        case Error::None:
            Store(snapshot);
            // The cached board may still show the old name or picture, so the next load must ask
            // the service.
            DizivUdedaruveLeaderboardView::InvalidateCache();
            break;
        case Error::Rejected:
            platform::Debug::LogWarning("[DizivUdedaruve] lb-api: PATCH /v1/profile bị từ chối (" +
                                        result.Code.value_or("") + ") – không gửi lại.");
            // Stored as if accepted: the same profile would be refused again, and only a changed
            // one is worth sending.
            Store(snapshot);
            break;
        case Error::RateLimited:
            // Limited at 1000 s, the next update can go out from 1600 s on.
            retryNotBefore = Now() + Sync::RateLimitedCooldownSeconds;
            break;
        case Error::Server:
            retryNotBefore = Now() + Sync::ServerErrorCooldownSeconds;
            break;
        // Other failures set no cool-down and store nothing, so the next call may send the same
        // profile at once.
        default:
            break;
    }
    if (pendingRecheck) {
        // Cleared before the replay and also when there is none. After a failure the remembered
        // call is dropped, as the unchanged stored snapshot makes a later call send anyway.
        pendingRecheck = false;
        if (result.Error == Error::None || result.Error == Error::Rejected) Sync::SyncIfChanged();
    }
}

std::string Snapshot(const DizivUdedaruveLbPlayer& player) {
    // The user id is part of the snapshot so that another account with the same name and pictures
    // still gets its profile sent.
    return DizivUdedaruveLbAuth::UserId() + "\n" + player.Name + "\n" + player.Avatar + "\n" + player.Frame;
}

}  // namespace

std::string DizivUdedaruveProfileSync::CurrentSnapshot() { return Snapshot(DizivUdedaruveLeaderboardView::GetLbPlayer()); }

void DizivUdedaruveProfileSync::SyncIfChanged() {
    const double now = Now();
    if (inFlight && now - sentAt < kAbandonAfterSeconds) {
        // The profile may have changed since the update was sent, so it is compared again after
        // the answer. Many calls leave a single mark.
        pendingRecheck = true;
        return;
    }
    if (inFlight) {
        platform::Debug::LogWarning("[DizivUdedaruve] lb-api: the profile update got no answer – asking again.");
        inFlight = false;
        // Makes the late answer of the update given up fail the check in OnAnswer.
        ++requestSerial;
    }
    if (now < retryNotBefore) return;
    if (DizivUdedaruveLbAuth::UserId().empty() || DizivUdedaruveLbAuth::IsBlocked() || !IsOnline()) return;
    const platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) return;
    const DizivUdedaruveLbPlayer player = DizivUdedaruveLeaderboardView::GetLbPlayer();
    const std::string snapshot = Snapshot(player);
    if (snapshot == store->GetString(SyncedProfileKey, "")) return;

    inFlight = true;
    // This update carries the present profile, which covers calls remembered earlier.
    pendingRecheck = false;
    sentAt = now;
    // All state is set before the call because the answer may come inside it. The snapshot is
    // captured by value, so what gets stored is what was sent, even if the profile changes
    // meanwhile.
    const uint64_t serial = ++requestSerial;
    try {
        DizivUdedaruveLbApi::Current().UpdateProfile(
            player, [serial, snapshot](const DizivUdedaruveLbResult& result) { OnAnswer(serial, snapshot, result); });
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[DizivUdedaruve] lb-api: profile update failed: ") + e.what());
        // Takes the usual answer path, which clears inFlight; otherwise later calls would wait out
        // the time limit.
        OnAnswer(serial, snapshot, DizivUdedaruveLbResult::Fail(Error::Offline));
    }
}

void DizivUdedaruveProfileSync::Reset() {
    inFlight = false;
    pendingRecheck = false;
    retryNotBefore = 0;
    sentAt = 0;
    // Not set back to 0, so answers from before the reset stay unmatched.
    ++requestSerial;
    OnlineCheck = &DefaultOnline;
    Clock = &DefaultClock;
}
