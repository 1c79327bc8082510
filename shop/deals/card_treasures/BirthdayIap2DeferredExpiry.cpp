/*
 * Stores, reads and judges the marker of a session expiry that was noticed away from a ready home
 * screen. The store keeps that marker durable, the cycle identities say which window the saved
 * event state and the trusted clock point to, and Resolve turns marker, identities and session
 * state into one answer. Resolve itself reads no clock and no storage, so its caller has to fetch
 * both identities and the session state first. Doubt leads to waiting: untrusted time, disagreeing
 * identities and an unreadable journal leave the marker where it is.
 */
#include "shop/deals/card_treasures/BirthdayIap2DeferredExpiry.h"

#include <exception>

#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/rollback/EventCycleRollbackJournalLogic.h"
#include "events/rollback/EventCycleRollbackSnapshotStorage.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/store/DeviceStore.h"
#include "shop/deals/card_treasures/BirthdayIap2Service.h"
#include "shop/deals/card_treasures/BirthdayIap2SessionLogic.h"

namespace {

// Folds the high half into the low one, so ticks that differ only above bit 31 still hash apart.
// For 0x0000000100000002 the result is 2 ^ 1 = 3. The unsigned cast comes first so the shift
// brings in zeros.
uint32_t HashTicks(int64_t ticks) {
    const auto bits = static_cast<uint64_t>(ticks);
    return static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32);
}

void WarnNotPersisted(const std::string& why) {
    platform::Debug::LogWarning("[BirthdayIap2] Could not persist deferred expiry: " + why);
}

}  // namespace

// Uses the same three fields as operator==, so equal identities hash alike. The arithmetic stays
// unsigned because signed overflow would be undefined. With part hashes 1 and 2 and version 3: 397
// ^ 2 = 399, then 399 * 397 = 158403, and 158403 ^ 3 = 158400.
int32_t BirthdayIap2DeferredExpiryCycleIdentity::GetHashCode() const {
    uint32_t hash = HashTicks(StartUtcTicks);
    hash = (hash * 397u) ^ HashTicks(EndUtcTicks);
    hash = (hash * 397u) ^ static_cast<uint32_t>(ScheduleVersion);
    return static_cast<int32_t>(hash);
}

// ---- store ----

bool BirthdayIap2DeferredExpiryStore::Save(const BirthdayIap2DeferredExpiryMarker* marker) {
    if (!marker || !marker->IsValid()) return false;
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) {
        WarnNotPersisted("no device store");
        return false;
    }
    // The old text is read before the write so that a failed save can put it back; a key that was
    // absent is deleted again instead.
    const bool hadKey = store->HasKey(Key);
    const std::string previous = hadKey ? store->GetString(Key) : std::string();
    try {
        store->SetString(Key, platform::JsonUtility::ToJson(*marker));
        // Success is reported only after the flush, since SetString alone does not show that the
        // marker would outlive a restart.
        if (store->Flush()) return true;
        WarnNotPersisted(store->LastFlushError().empty() ? "the device store did not flush"
                                                          : store->LastFlushError());
    } catch (const std::exception& e) {
        WarnNotPersisted(e.what());
    }
    // A marker that is not durable must not be taken for one: the timer keeps running and retries
    // rather than stopping on a marker a restart would lose.
    if (hadKey)
        store->SetString(Key, previous);
    else
        store->DeleteKey(Key);
    return false;
}

bool BirthdayIap2DeferredExpiryStore::TryLoad(std::optional<BirthdayIap2DeferredExpiryMarker>& marker) {
    marker.reset();
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store || !store->HasKey(Key)) return false;
    // Parsing goes into a local, so the caller's marker stays empty until the text has passed
    // every check.
    BirthdayIap2DeferredExpiryMarker read;
    try {
        read = platform::JsonUtility::FromJson<BirthdayIap2DeferredExpiryMarker>(store->GetString(Key));
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("[BirthdayIap2] Ignoring invalid deferred expiry: ") + e.what());
        // Removing the text keeps later calls from parsing it and warning again.
        Clear();
        return false;
    }
    // Text can parse and still be unusable, for example with another format version or a session
    // start of 0. It is dropped without a warning.
    if (!read.IsValid()) {
        Clear();
        return false;
    }
    marker = read;
    return true;
}

// A key that is present is not enough: the text must load as a valid marker. Asking can therefore
// delete a bad one.
bool BirthdayIap2DeferredExpiryStore::Has() {
    std::optional<BirthdayIap2DeferredExpiryMarker> marker;
    return TryLoad(marker);
}

void BirthdayIap2DeferredExpiryStore::Clear() {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store || !store->HasKey(Key)) return;
    store->DeleteKey(Key);
    store->Flush();
}

// ---- decision ----

BirthdayIap2DeferredExpiryResolution BirthdayIap2DeferredExpiryLogic::Resolve(
    const BirthdayIap2DeferredExpiryMarker* marker, const BirthdayIap2DeferredExpiryCycleIdentity& currentCycle,
    const BirthdayIap2DeferredExpiryCycleIdentity& trustedCycle, int64_t currentSessionStartTicks,
    BirthdayIap2SessionState sessionState) {
    using R = BirthdayIap2DeferredExpiryResolution;
    // Disagreeing identities keep the marker rather than drop it: if the saved window has version
    // 3 and the trusted one version 4, neither can yet be used to judge it. This check precedes
    // the staleness check, so even a marker of another cycle waits until both agree.
    if (!marker || !marker->IsValid() || !currentCycle.IsValid() || !trustedCycle.IsValid() ||
        currentCycle != trustedCycle)
        return R::WaitForTrustedCycle;
    // The session start must match as well as the cycle. A marker with start 900 cannot end a
    // session of the same cycle that started at 1000.
    if (marker->CycleIdentity() == currentCycle && marker->SessionStartTicks() == currentSessionStartTicks) {
        switch (sessionState) {
            case BirthdayIap2SessionState::Active: return R::ResumeSession;
            case BirthdayIap2SessionState::Expired: return R::ExpireSession;
            case BirthdayIap2SessionState::InvalidClockRollback: return R::WaitForTrustedCycle;
            default: return R::DiscardStaleMarker;
        }
    }
    return R::DiscardStaleMarker;
}

// ---- rollback gate ----

bool BirthdayIap2DeferredExpiryRollbackGate::IsPending(const std::string& eventId) {
    try {
        EventCycleRollbackSnapshotStorage storage;
        std::unique_ptr<EventCycleRollbackJournal> journal = storage.Load();
        // Load may hand back no journal, which counts as nothing pending; only an exception
        // blocks.
        return HasPending(journal.get(), eventId);
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(
            std::string("[BirthdayIap2] Could not read rollback journal; deferred expiry remains blocked: ") +
            e.what());
        return true;
    }
}

bool BirthdayIap2DeferredExpiryRollbackGate::HasPending(EventCycleRollbackJournal* journal,
                                                        const std::string& eventId) {
    if (!journal || eventId.empty()) return false;
    for (EventCycleRollbackJournalEntry& entry : journal->entries) {
        if (entry.eventId != eventId) continue;
        return entry.pendingTrustedReconciliation ||
               EventCycleRollbackJournalLogic::FindIncompleteTransaction(&entry) != nullptr;
    }
    return false;
}

// ---- cycle identities ----

BirthdayIap2DeferredExpiryCycleIdentity BirthdayIap2CycleIdentities::Create(platform::DateTime start,
                                                                            platform::DateTime end,
                                                                            int32_t scheduleVersion) {
    // Both identities must be on one time base to compare equal. At UTC+2, a local start of 10:00
    // and a UTC start of 08:00 give the same ticks.
    const auto utc = [](platform::DateTime value) {
        return value.Kind() == platform::DateTimeKind::Utc ? value : value.ToUniversalTime();
    };
    return {utc(start).Ticks(), utc(end).Ticks(), scheduleVersion};
}

bool BirthdayIap2CycleIdentities::TryGetCurrent(BirthdayIap2DeferredExpiryCycleIdentity& identity) {
    // Blanked first, so a failed lookup leaves zeros, which IsValid rejects.
    identity = {};
    platform::DateTime start;
    platform::DateTime end;
    int32_t version = 0;
    if (!EventService::TryGetCycleWindow(BirthdayIap2Service::EventId, start, end, version)) return false;
    identity = Create(start, end, version);
    return identity.IsValid();
}

bool BirthdayIap2CycleIdentities::TryGetTrusted(BirthdayIap2DeferredExpiryCycleIdentity& identity) {
    identity = {};
    // Only a service already in the scene: none is created here.
    TrustTimeProvider* provider = platform::FindObjectOfType<TrustTimeProvider>();
    if (!provider) return false;
    if (!provider->IsTrusted()) {
        // The request does not make this call succeed; the caller has to ask again later.
        provider->RequestTrustedTime();
        return false;
    }
    EventCycleManager* cycles = EventCycleManager::Instance();
    if (!cycles) return false;
    const platform::DateTime trustedLocal = provider->Now().LocalDateTime();
    platform::DateTime start;
    platform::DateTime end;
    int32_t version = 0;
    // Asks for the configured schedule at trusted now, not for the window kept for the event as
    // TryGetCurrent does. That independence gives the comparison in Resolve its meaning.
    if (!cycles->TryGetConfiguredCycleWindowAt(BirthdayIap2Service::EventId, trustedLocal, start, end, version))
        return false;
    identity = Create(start, end, version);
    return identity.IsValid();
}
