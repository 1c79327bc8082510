#pragma once
// The values the rollback layer keeps in its journal: which cycle of an event it observed and by
// which clock, the payload copies it keeps per cycle and the transaction that rewrites an event's
// window and payload towards trusted time. Every time here is a UTC tick count (100 ns since
// 0001-01-01T00:00:00 UTC). The records are written as the journal's JSON text, fields in the
// order declared, enumerations as their integers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"

enum class EventCycleRollbackActivity : int32_t { Unknown = 0, Inactive = 1, Active = 2 };

enum class EventCycleRollbackClockSource : int32_t {
    // The device clock: no trusted time configured or available.
    LegacyLocal = 0,
    // A trusted-time service exists but has not trusted yet; its never-backwards local time was used.
    TrustFallback = 1,
    // Trusted server time.
    TrustedServer = 2,
};

enum class EventCycleRollbackResult : int32_t { RestoredSnapshot = 0, InitializedFallback = 1 };

enum class EventCycleRollbackTransactionPhase : int32_t { Prepared = 0, CoreApplied = 1, Completed = 2 };

// The names the diagnostics print; a value outside the enumeration prints as its number.
std::string ToString(EventCycleRollbackActivity value);
std::string ToString(EventCycleRollbackClockSource value);
std::string ToString(EventCycleRollbackResult value);
std::string ToString(EventCycleRollbackTransactionPhase value);
// Whether a stored integer is one of the enumeration's values.
bool IsDefined(EventCycleRollbackActivity value);
bool IsDefined(EventCycleRollbackResult value);

// The last tick of 9999-12-31, the largest valid time.
inline constexpr int64_t kEventCycleRollbackMaxUtcTicks = 3155378975999999999LL;

// One cycle window of an event. The all-zero identity stands for "no window".
struct EventCycleRollbackCycleIdentity {
    int64_t startUtcTicks = 0;
    int64_t endUtcTicks = 0;  // exclusive
    int32_t scheduleVersion = 0;

    // start > 0, start < end, end within the date range, scheduleVersion > 0.
    bool IsValid() const;
    // Wrapping 32-bit: a tick's hash is its low and high halves xor-ed; h = (h * 397) ^ next.
    int32_t Hash() const;
    bool Equals(const EventCycleRollbackCycleIdentity& other) const { return *this == other; }
    friend bool operator==(const EventCycleRollbackCycleIdentity&,
                           const EventCycleRollbackCycleIdentity&) = default;
};
PLATFORM_RECORD(EventCycleRollbackCycleIdentity, startUtcTicks, endUtcTicks, scheduleVersion)

struct EventCycleRollbackWindowState {
    EventCycleRollbackCycleIdentity identity;
    EventCycleRollbackActivity activity = EventCycleRollbackActivity::Unknown;

    // The identity's hash h, then (h * 397) ^ activity.
    int32_t Hash() const;
    bool Equals(const EventCycleRollbackWindowState& other) const { return *this == other; }
    friend bool operator==(const EventCycleRollbackWindowState&,
                           const EventCycleRollbackWindowState&) = default;
};

// One saved copy of an event's payload for one cycle.
struct EventCycleRollbackSnapshot {
    EventCycleRollbackCycleIdentity identity;
    EventCycleRollbackActivity activity = EventCycleRollbackActivity::Unknown;  // Active when written here
    std::string payloadJson;  // exactly as stored under "event_" + id
    EventCycleRollbackClockSource clockSource = EventCycleRollbackClockSource::LegacyLocal;
    int64_t capturedAtUtcTicks = 0;
    int64_t captureRevision = 0;  // higher is newer

    // Valid identity, Active, payload not empty.
    bool IsRestorable() const;
};
PLATFORM_RECORD(EventCycleRollbackSnapshot, identity, activity, payloadJson, clockSource, capturedAtUtcTicks,
                captureRevision)

// One rewrite of an event's window and payload towards trusted time. Stored inside its entry; an
// entry without one stores the all-zero/empty transaction, whose empty operation id marks it absent.
struct EventCycleRollbackTransaction {
    std::string operationId;
    std::string eventId;
    EventCycleRollbackCycleIdentity sourceIdentity;
    EventCycleRollbackActivity sourceActivity = EventCycleRollbackActivity::Unknown;
    EventCycleRollbackCycleIdentity targetIdentity;
    EventCycleRollbackActivity targetActivity = EventCycleRollbackActivity::Unknown;
    EventCycleRollbackResult result = EventCycleRollbackResult::RestoredSnapshot;
    EventCycleRollbackTransactionPhase phase = EventCycleRollbackTransactionPhase::Prepared;
    std::string payloadJson;
    bool hasPayload = false;
    bool isRecoveryReplay = false;
    int64_t trustedNowUtcTicks = 0;

    // An empty operation id counts as no transaction.
    bool IsPresent() const { return !operationId.empty(); }
};
PLATFORM_RECORD(EventCycleRollbackTransaction, operationId, eventId, sourceIdentity, sourceActivity,
                targetIdentity, targetActivity, result, phase, payloadJson, hasPayload, isRecoveryReplay,
                trustedNowUtcTicks)

// The layer's memory of one event.
struct EventCycleRollbackJournalEntry {
    std::string eventId;  // compared exactly
    EventCycleRollbackCycleIdentity lastObservedIdentity;
    EventCycleRollbackActivity lastObservedActivity = EventCycleRollbackActivity::Unknown;
    EventCycleRollbackClockSource lastObservedClockSource = EventCycleRollbackClockSource::LegacyLocal;
    bool pendingTrustedReconciliation = false;
    int64_t revision = 0;
    // The latest transaction, kept after completion; IsPresent() is false for none.
    EventCycleRollbackTransaction transaction;
    std::vector<EventCycleRollbackSnapshot> snapshots;

    bool HasTransaction() const { return transaction.IsPresent(); }
};
PLATFORM_RECORD(EventCycleRollbackJournalEntry, eventId, lastObservedIdentity, lastObservedActivity,
                lastObservedClockSource, pendingTrustedReconciliation, revision, transaction, snapshots)

struct EventCycleRollbackJournal {
    static constexpr int32_t CurrentSchemaVersion = 1;
    // A stored journal without the member keeps this default and so reads as version 1: only this
    // layer writes the journal, and every version it ever wrote is 1.
    int32_t schemaVersion = CurrentSchemaVersion;
    std::vector<EventCycleRollbackJournalEntry> entries;
};
PLATFORM_RECORD(EventCycleRollbackJournal, schemaVersion, entries)

// Configuration asset, one per event that takes part in the rollback (resource folder
// "Configs/EventCycleRollback"). Its file: {"eventId": "...", "enableRollback": true,
// "maxStoredSnapshots": 5}; missing members keep the defaults.
class EventCycleRollbackConfigSO : public platform::ScriptableObject {
  public:
    std::string eventId;
    bool enableRollback = false;
    int32_t maxStoredSnapshots = 5;

    // maxStoredSnapshots when above 1, else 1; what every caller passes to the snapshot rules.
    int32_t EffectiveMaxStoredSnapshots() const { return maxStoredSnapshots > 1 ? maxStoredSnapshots : 1; }

    // Registers the asset type with its reader (idempotent).
    static void EnsureRegistered();
    // Reads the asset text into target; throws ArgumentException on text that is no JSON object.
    static void ReadJson(std::string_view json, EventCycleRollbackConfigSO& target);
};
