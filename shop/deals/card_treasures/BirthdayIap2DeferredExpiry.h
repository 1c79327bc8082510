#pragma once
// The card-treasures offer's deferred expiry. When the session timer sees the session run out while
// the player is not on a ready home screen (in a level, another scene, or before trusted time is
// known), the expiry is not applied there: one small marker naming the cycle and the session is
// kept in the device store, and the home screen settles it once the trusted clock confirms the
// cycle (expire, resume, or drop as stale). The marker survives restarts.
//
// Ticks are date-time ticks (100 ns since 0001-01-01). Main thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/Record.h"
#include "platform/time/DateTime.h"

enum class BirthdayIap2SessionState;
struct EventCycleRollbackJournal;

// Which cycle window of the event: UTC ticks and the schedule's version.
struct BirthdayIap2DeferredExpiryCycleIdentity {
    int64_t StartUtcTicks = 0;
    int64_t EndUtcTicks = 0;
    int32_t ScheduleVersion = 0;

    // start > 0, start < end, version > 0.
    bool IsValid() const { return StartUtcTicks > 0 && StartUtcTicks < EndUtcTicks && ScheduleVersion > 0; }
    bool Equals(const BirthdayIap2DeferredExpiryCycleIdentity& other) const { return *this == other; }
    // ((h(start) * 397) ^ h(end)) * 397 ^ version, h = low 32 bits ^ high 32 bits, wrapping.
    int32_t GetHashCode() const;
    friend bool operator==(const BirthdayIap2DeferredExpiryCycleIdentity&,
                           const BirthdayIap2DeferredExpiryCycleIdentity&) = default;
};

// What is stored under BirthdayIap2DeferredExpiryStore::Key (JSON, fields in this order).
struct BirthdayIap2DeferredExpiryMarker {
    static constexpr int32_t CurrentFormatVersion = 1;

    int32_t formatVersion = CurrentFormatVersion;
    int64_t cycleStartUtcTicks = 0;
    int64_t cycleEndUtcTicks = 0;
    int32_t scheduleVersion = 0;
    // The payload's session start exactly as stored (a local clock reading, not converted).
    int64_t sessionStartTicks = 0;

    BirthdayIap2DeferredExpiryMarker() = default;
    BirthdayIap2DeferredExpiryMarker(const BirthdayIap2DeferredExpiryCycleIdentity& cycle, int64_t sessionStart)
        : cycleStartUtcTicks(cycle.StartUtcTicks),
          cycleEndUtcTicks(cycle.EndUtcTicks),
          scheduleVersion(cycle.ScheduleVersion),
          sessionStartTicks(sessionStart) {}

    BirthdayIap2DeferredExpiryCycleIdentity CycleIdentity() const {
        return {cycleStartUtcTicks, cycleEndUtcTicks, scheduleVersion};
    }
    int64_t SessionStartTicks() const { return sessionStartTicks; }
    // Format 1, a valid cycle, a session start above 0.
    bool IsValid() const {
        return formatVersion == CurrentFormatVersion && CycleIdentity().IsValid() && sessionStartTicks > 0;
    }
};
PLATFORM_RECORD(BirthdayIap2DeferredExpiryMarker, formatVersion, cycleStartUtcTicks, cycleEndUtcTicks,
                scheduleVersion, sessionStartTicks)

enum class BirthdayIap2DeferredExpiryResolution : int32_t {
    WaitForTrustedCycle = 0,
    ResumeSession = 1,
    ExpireSession = 2,
    DiscardStaleMarker = 3,
};

// The one marker in the device store.
class BirthdayIap2DeferredExpiryStore {
  public:
    static constexpr const char* Key = "birthday_iap2_deferred_expiry";

    // Writes a valid marker and flushes; false (nothing written) for a missing or invalid one, and
    // false with the warning "[BirthdayIap2] Could not persist deferred expiry: ..." when the
    // write or the flush fails (no store, a failing flush).
    static bool Save(const BirthdayIap2DeferredExpiryMarker* marker);
    static bool Save(const BirthdayIap2DeferredExpiryMarker& marker) { return Save(&marker); }
    // A valid stored marker; anything else stored is removed (unparsable text with the warning
    // "[BirthdayIap2] Ignoring invalid deferred expiry: ..."), and marker is reset.
    static bool TryLoad(std::optional<BirthdayIap2DeferredExpiryMarker>& marker);
    static bool Has();
    // Deletes the key (and flushes) when it is there.
    static void Clear();
};

// The pure decision of what a stored marker means now.
class BirthdayIap2DeferredExpiryLogic {
  public:
    // Wait unless the marker is valid and the current (persisted) and trusted identities are valid
    // and agree; then, for the marker's own cycle and session: Active resumes, Expired expires,
    // InvalidClockRollback waits, anything else is stale. A marker of another cycle or session is
    // stale.
    static BirthdayIap2DeferredExpiryResolution Resolve(const BirthdayIap2DeferredExpiryMarker* marker,
                                                        const BirthdayIap2DeferredExpiryCycleIdentity& currentCycle,
                                                        const BirthdayIap2DeferredExpiryCycleIdentity& trustedCycle,
                                                        int64_t currentSessionStartTicks,
                                                        BirthdayIap2SessionState sessionState);
};

// Deferred expiry stays blocked while the rollback journal has work due for the event.
class BirthdayIap2DeferredExpiryRollbackGate {
  public:
    // Reads the journal; a read that throws logs "[BirthdayIap2] Could not read rollback journal;
    // deferred expiry remains blocked: ..." and answers true.
    static bool IsPending(const std::string& eventId);
    // The first entry of the id (exact): its pending trusted reconciliation or a replayable
    // transaction. False without a journal, for an empty id, and without an entry.
    static bool HasPending(EventCycleRollbackJournal* journal, const std::string& eventId);
};

// The event's cycle identities, persisted and by trusted time.
class BirthdayIap2CycleIdentities {
  public:
    // Each date to UTC unless it already is, then its ticks.
    static BirthdayIap2DeferredExpiryCycleIdentity Create(platform::DateTime start, platform::DateTime end,
                                                          int32_t scheduleVersion);
    // The window kept for "ca2_cardtreasures" (EventService::TryGetCycleWindow), when valid.
    static bool TryGetCurrent(BirthdayIap2DeferredExpiryCycleIdentity& identity);
    // The schedule's window at trusted now. Needs the trusted-time service (asks it for trusted time
    // and answers false while it is not trusted) and the cycle manager.
    static bool TryGetTrusted(BirthdayIap2DeferredExpiryCycleIdentity& identity);
};
