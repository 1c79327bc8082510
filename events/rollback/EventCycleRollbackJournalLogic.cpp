/*
 * Holds the bookkeeping rules for journal entries: finding an event's entry, keeping one payload
 * copy per cycle, and judging whether an unfinished transaction can be resumed. Storing a copy
 * first cleans the list, then decides whether the new copy is wanted, takes a revision above those
 * in use, writes the copy and trims again. Revisions tell which copy is newer, both when picking
 * among duplicates and when trimming. Everything works in memory on the objects passed in, so
 * saving the journal is left to the caller.
 */
#include "events/rollback/EventCycleRollbackJournalLogic.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "events/rollback/EventCycleRollbackText.h"
#include "platform/engine/Exceptions.h"

namespace {

constexpr int64_t kLargestRevision = std::numeric_limits<int64_t>::max();

EventCycleRollbackWindowState StateOf(const EventCycleRollbackSnapshot& snapshot) {
    return EventCycleRollbackWindowState{snapshot.identity, snapshot.activity};
}

bool IsReplayablePhase(EventCycleRollbackTransactionPhase phase) {
    return phase == EventCycleRollbackTransactionPhase::Prepared ||
           phase == EventCycleRollbackTransactionPhase::CoreApplied;
}

}  // namespace

// Ids are compared exactly and the first match wins. The reference points into the journal's own
// list, so do not hold it across a later call that may append an entry.
EventCycleRollbackJournalEntry& EventCycleRollbackJournalLogic::FindOrCreateEntry(
    EventCycleRollbackJournal* journal, const std::string& eventId) {
    if (!journal) throw platform::ArgumentNullException("journal");
    if (EventCycleRollbackText::IsBlank(eventId)) {
        throw platform::ArgumentException("An event ID is required. (Parameter 'eventId')");
    }
    for (auto& entry : journal->entries) {
        if (entry.eventId == eventId) return entry;
    }
    EventCycleRollbackJournalEntry created;
    created.eventId = eventId;
    journal->entries.push_back(std::move(created));
    return journal->entries.back();
}

// Gives the index of the copy that stands for this state, or -1 when no restorable one matches.
// With matching revisions 4, 7, 7 the scan moves from index 0 to 1 and stays, since 7 is not above
// 7.
int32_t EventCycleRollbackJournalLogic::FindCanonicalSnapshotIndex(
    const EventCycleRollbackJournalEntry& entry, const EventCycleRollbackWindowState& state) {
    int32_t best = -1;
    for (size_t i = 0; i < entry.snapshots.size(); ++i) {
        const auto& snapshot = entry.snapshots[i];
        if (!snapshot.IsRestorable() || !(StateOf(snapshot) == state)) continue;
        // Strictly higher, so among equal revisions the one nearer the front stays canonical.
        if (best < 0 ||
            snapshot.captureRevision > entry.snapshots[static_cast<size_t>(best)].captureRevision) {
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

EventCycleRollbackSnapshot* EventCycleRollbackJournalLogic::FindSnapshot(
    EventCycleRollbackJournalEntry* entry, const EventCycleRollbackWindowState& state) {
    // UpsertSnapshot files its copies as Active, so other activities have nothing to find. The
    // returned pointer reaches into the snapshot list and is good only until that list changes.
    if (!entry || state.activity != EventCycleRollbackActivity::Active) return nullptr;
    const int32_t index = FindCanonicalSnapshotIndex(*entry, state);
    return index < 0 ? nullptr : &entry->snapshots[static_cast<size_t>(index)];
}

EventCycleRollbackSnapshot* EventCycleRollbackJournalLogic::FindSnapshot(
    EventCycleRollbackJournalEntry* entry, const EventCycleRollbackCycleIdentity& identity) {
    return FindSnapshot(entry, EventCycleRollbackWindowState{identity, EventCycleRollbackActivity::Active});
}

EventCycleRollbackTransaction* EventCycleRollbackJournalLogic::FindIncompleteTransaction(
    EventCycleRollbackJournalEntry* entry) {
    if (!entry) return nullptr;
    return IsReplayableTransaction(entry, &entry->transaction) ? &entry->transaction : nullptr;
}

EventCycleRollbackTransaction* EventCycleRollbackJournalLogic::FindIncompleteTransaction(
    EventCycleRollbackJournal* journal) {
    if (!journal) return nullptr;
    for (auto& entry : journal->entries) {
        if (auto* transaction = FindIncompleteTransaction(&entry)) return transaction;
    }
    return nullptr;
}

// Drops unrestorable copies and duplicates of a state, then the oldest until the limit fits. It
// leaves the entry's revision alone; true tells the caller that something was removed.
bool EventCycleRollbackJournalLogic::NormalizeAndTrimSnapshots(EventCycleRollbackJournalEntry& entry,
                                                               int32_t maximum) {
    auto& list = entry.snapshots;
    bool removed = false;
    // From the back, so a removal never moves a position still to be looked at.
    for (size_t i = list.size(); i-- > 0;) {
        const auto& snapshot = list[i];
        const bool keep = snapshot.IsRestorable() &&
                          FindCanonicalSnapshotIndex(entry, StateOf(snapshot)) == static_cast<int32_t>(i);
        if (!keep) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
    }
    // A limit of 0 or below still keeps one copy. With revisions 5, 2, 9 and a limit of 2, the
    // copy at 2 goes.
    const size_t limit = static_cast<size_t>(std::max<int32_t>(1, maximum));
    while (list.size() > limit) {
        // min_element keeps the first of equals: the oldest copy nearest the front goes.
        auto oldest = std::min_element(list.begin(), list.end(), [](const auto& a, const auto& b) {
            return a.captureRevision < b.captureRevision;
        });
        list.erase(oldest);
        removed = true;
    }
    return removed;
}

// Renumbers restorable copies from 1, oldest first, once the revisions have run out. Only pointers
// are sorted, so list positions hold still. Revisions 8, 3 and the largest value become 2, 1 and
// 3.
int64_t EventCycleRollbackJournalLogic::RebaseSnapshotRevisions(EventCycleRollbackJournalEntry& entry) {
    std::vector<EventCycleRollbackSnapshot*> restorable;
    for (auto& snapshot : entry.snapshots) {
        if (snapshot.IsRestorable()) restorable.push_back(&snapshot);
    }
    std::stable_sort(restorable.begin(), restorable.end(), [](const auto* a, const auto* b) {
        return std::tie(a->captureRevision, a->capturedAtUtcTicks, a->identity.startUtcTicks,
                        a->identity.endUtcTicks, a->identity.scheduleVersion) <
               std::tie(b->captureRevision, b->capturedAtUtcTicks, b->identity.startUtcTicks,
                        b->identity.endUtcTicks, b->identity.scheduleVersion);
    });
    int64_t next = 1;
    for (auto* snapshot : restorable) snapshot->captureRevision = next++;
    // The full list size is at least the last number given out, so the caller's next revision lies
    // above the renumbered copies.
    return static_cast<int64_t>(entry.snapshots.size());
}

// Looks at the copies as well as the counter, so a counter that lags still yields a fresh number:
// counter 4 with a copy at 6 gives 7. Adding 1 to the largest value would overflow, hence the
// rebase first.
int64_t EventCycleRollbackJournalLogic::AdvanceRevision(EventCycleRollbackJournalEntry& entry) {
    int64_t r = entry.revision;
    for (const auto& snapshot : entry.snapshots) {
        if (snapshot.IsRestorable()) r = std::max(r, snapshot.captureRevision);
    }
    if (r == kLargestRevision) r = RebaseSnapshotRevisions(entry);
    entry.revision = r + 1;
    return entry.revision;
}

// Returns true when the entry changed, be it by a stored copy or by clean-up alone. An invalid
// identity or an empty payload stores nothing, yet the clean-up still happens.
bool EventCycleRollbackJournalLogic::UpsertSnapshot(EventCycleRollbackJournalEntry* entry,
                                                    const EventCycleRollbackWindowState& state,
                                                    const std::string& payloadJson,
                                                    EventCycleRollbackClockSource source,
                                                    int64_t capturedAtUtcTicks, int32_t maximum) {
    if (!entry) return false;
    const bool normalised = NormalizeAndTrimSnapshots(*entry, maximum);
    if (state.identity.IsValid() && !payloadJson.empty()) {
        const EventCycleRollbackSnapshot* existing = FindSnapshot(entry, state.identity);
        // A copy taken while its cycle is not running may only replace one when the cycle has
        // ended (the payload settled); before that it would overwrite the cycle's real copy.
        const bool accepted = state.activity == EventCycleRollbackActivity::Active ||
                              (state.activity == EventCycleRollbackActivity::Inactive &&
                               capturedAtUtcTicks >= state.identity.endUtcTicks) ||
                              !existing;
        // The same payload from the same clock is left alone even with a later capture time, so
        // repeated passes use up no revisions.
        const bool needed =
            !existing || existing->payloadJson != payloadJson || existing->clockSource != source;
        // For a cycle from tick 100 to 200 with a copy held, an inactive capture at 50 is refused,
        // while one at 200 may replace the copy.
        if (accepted && needed) {
            const int32_t position =
                FindCanonicalSnapshotIndex(*entry, {state.identity, EventCycleRollbackActivity::Active});
            const int64_t revision = AdvanceRevision(*entry);
            // Stored as Active whatever activity was passed in, because lookups by identity ask
            // for Active; a settled payload thus takes the running copy's place.
            EventCycleRollbackSnapshot snapshot{state.identity,     EventCycleRollbackActivity::Active,
                                                payloadJson,        source,
                                                capturedAtUtcTicks, revision};
            if (position >= 0) {
                entry->snapshots[static_cast<size_t>(position)] = std::move(snapshot);
            } else {
                entry->snapshots.push_back(std::move(snapshot));
            }
            // An append may exceed the limit. The new copy has the highest revision, so an older
            // one is trimmed first.
            NormalizeAndTrimSnapshots(*entry, maximum);
            return true;
        }
    }
    if (normalised) {
        AdvanceRevision(*entry);
        return true;
    }
    return false;
}

bool EventCycleRollbackJournalLogic::UpsertSnapshot(EventCycleRollbackJournalEntry* entry,
                                                    const EventCycleRollbackCycleIdentity& identity,
                                                    const std::string& payloadJson,
                                                    EventCycleRollbackClockSource source,
                                                    int64_t capturedAtUtcTicks, int32_t maximum) {
    return UpsertSnapshot(entry, EventCycleRollbackWindowState{identity, EventCycleRollbackActivity::Active},
                          payloadJson, source, capturedAtUtcTicks, maximum);
}

void EventCycleRollbackJournalLogic::TrimSnapshots(EventCycleRollbackJournalEntry* entry, int32_t maximum) {
    if (!entry) return;
    // The revision moves only when something was removed; trimming a tidy list leaves the entry as
    // it was.
    if (NormalizeAndTrimSnapshots(*entry, maximum)) AdvanceRevision(*entry);
}

bool EventCycleRollbackJournalLogic::IsReplayableTransaction(
    const EventCycleRollbackJournalEntry* entry, const EventCycleRollbackTransaction* transaction) {
    if (!entry || !transaction) return false;
    if (!IsReplayablePhase(transaction->phase)) return false;
    if (transaction->operationId.empty() || transaction->eventId.empty()) return false;
    // Keeps a transaction filed under one event's entry from being resumed for another.
    if (transaction->eventId != entry->eventId) return false;
    if (!transaction->targetIdentity.IsValid()) return false;
    if (!IsDefined(transaction->sourceActivity) || !IsDefined(transaction->targetActivity) ||
        !IsDefined(transaction->result)) {
        return false;
    }
    // Restoring needs a payload to write back; other results pass without one.
    if (transaction->result == EventCycleRollbackResult::RestoredSnapshot &&
        (!transaction->hasPayload || transaction->payloadJson.empty())) {
        return false;
    }
    return true;
}
