#pragma once
// The rollback journal as one JSON text under "event_cycle_rollback_journal".
#include <memory>
#include <string>

#include "events/rollback/DeviceStorePreferences.h"
#include "events/rollback/EventCycleRollbackTypes.h"
#include "events/rollback/IEventCycleRollbackJournalStore.h"
#include "events/rollback/IEventCycleRollbackPreferences.h"

class EventCycleRollbackSnapshotStorage : public IEventCycleRollbackJournalStore {
  public:
    static constexpr const char* Key = "event_cycle_rollback_journal";
    // A stored text that cannot be taken as a journal is kept under this prefix + a unique suffix.
    static constexpr const char* CorruptKeyPrefix = "event_cycle_rollback_journal_corrupt_";

    // Over the device store.
    EventCycleRollbackSnapshotStorage();
    // Over any preferences; null throws ArgumentNullException ("preferences").
    explicit EventCycleRollbackSnapshotStorage(std::shared_ptr<IEventCycleRollbackPreferences> preferences);

    // Never null and never throws for bad text: an empty or blank text is a new journal; a text
    // that is no journal (or of another schema version) is kept aside, logged as a warning and read
    // as a new journal.
    std::unique_ptr<EventCycleRollbackJournal> Load() override;
    // Unchanged text: writes nothing, touches nothing, false. Else stores, touches the local save
    // clock, flushes, true.
    bool Save(const EventCycleRollbackJournal* journal) override;

    // The stored form (compact JSON, fields in declaration order).
    static std::string Serialize(const EventCycleRollbackJournal& journal);
    // The read rules of Load without the store.
    struct ParseOutcome {
        std::unique_ptr<EventCycleRollbackJournal> journal;  // never null
        // The warning Load logs; empty for a sound text and for a blank one (a new journal).
        std::string warning;
        // The stored text must be kept aside before anything overwrites it: it is no journal, of
        // another schema version, or holds a value that did not fit its field (the rest was read).
        bool keepAside = false;
    };
    static ParseOutcome Parse(const std::string& text);

  private:
    std::shared_ptr<IEventCycleRollbackPreferences> preferences_;
};
