#pragma once
// Where the rollback journal lives. Every caller loads its own journal, changes it and saves it
// whole within one call; nothing holds a journal across calls.
#include <memory>

#include "events/rollback/EventCycleRollbackTypes.h"

class IEventCycleRollbackJournalStore {
  public:
    virtual ~IEventCycleRollbackJournalStore() = default;
    // A fresh journal object (never shared with another caller); may be null from a store that has
    // none, which callers treat as a new journal.
    virtual std::unique_ptr<EventCycleRollbackJournal> Load() = 0;
    // Writes the journal; true when the text was written, false when it was unchanged. A null
    // journal throws ArgumentNullException ("journal"); store failures propagate.
    virtual bool Save(const EventCycleRollbackJournal* journal) = 0;
};
