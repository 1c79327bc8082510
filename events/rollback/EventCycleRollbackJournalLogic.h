#pragma once
// The rules that find, add, replace and trim an entry's snapshots, and decide whether a stored
// transaction must be resumed. No state. Pointers handed out point into the journal or entry given
// and stay valid until its lists change.
#include <cstdint>
#include <string>

#include "events/rollback/EventCycleRollbackTypes.h"

class EventCycleRollbackJournalLogic {
  public:
    // The first entry whose id equals eventId exactly, else a new one appended (which may move the
    // journal's other entries). Blank eventId: ArgumentException "An event ID is required."
    // ("eventId"); null journal: ArgumentNullException ("journal").
    static EventCycleRollbackJournalEntry& FindOrCreateEntry(EventCycleRollbackJournal* journal,
                                                             const std::string& eventId);

    // The canonical restorable snapshot of state.identity; none unless state.activity is Active.
    static EventCycleRollbackSnapshot* FindSnapshot(EventCycleRollbackJournalEntry* entry,
                                                    const EventCycleRollbackWindowState& state);
    static EventCycleRollbackSnapshot* FindSnapshot(EventCycleRollbackJournalEntry* entry,
                                                    const EventCycleRollbackCycleIdentity& identity);

    // The entry's transaction when replayable; none for no entry.
    static EventCycleRollbackTransaction* FindIncompleteTransaction(EventCycleRollbackJournalEntry* entry);
    // The replayable transaction of the first entry (in list order) that has one.
    static EventCycleRollbackTransaction* FindIncompleteTransaction(EventCycleRollbackJournal* journal);

    // Adds or replaces the snapshot of a cycle; true when the entry changed.
    static bool UpsertSnapshot(EventCycleRollbackJournalEntry* entry,
                               const EventCycleRollbackWindowState& state, const std::string& payloadJson,
                               EventCycleRollbackClockSource source, int64_t capturedAtUtcTicks,
                               int32_t maximum);
    static bool UpsertSnapshot(EventCycleRollbackJournalEntry* entry,
                               const EventCycleRollbackCycleIdentity& identity,
                               const std::string& payloadJson, EventCycleRollbackClockSource source,
                               int64_t capturedAtUtcTicks, int32_t maximum);

    // Normalises and trims to at least one; advances the revision when something was removed.
    static void TrimSnapshots(EventCycleRollbackJournalEntry* entry, int32_t maximum);

    static bool IsReplayableTransaction(const EventCycleRollbackJournalEntry* entry,
                                        const EventCycleRollbackTransaction* transaction);

    // The steps the operations above are made of.
    // Position of the restorable snapshot equal to state with the highest revision (front wins ties); -1.
    static int32_t FindCanonicalSnapshotIndex(const EventCycleRollbackJournalEntry& entry,
                                              const EventCycleRollbackWindowState& state);
    // Drops unrestorable and non-canonical snapshots, then the lowest revisions beyond max(1, maximum).
    static bool NormalizeAndTrimSnapshots(EventCycleRollbackJournalEntry& entry, int32_t maximum);
    // Draws the next capture revision (renumbering from 1 when the largest 64-bit value is reached).
    static int64_t AdvanceRevision(EventCycleRollbackJournalEntry& entry);
    // Renumbers the restorable snapshots 1, 2, 3... in (revision, capture time, start, end, version)
    // order; answers the list's length.
    static int64_t RebaseSnapshotRevisions(EventCycleRollbackJournalEntry& entry);
};
