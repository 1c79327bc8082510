#pragma once
// In-memory stand-ins for the journal's preferences and store, for the journal and coordinator
// tests: a store that can be told to fail from its N-th save on, like a process killed there.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "events/rollback/EventCycleRollbackSnapshotStorage.h"
#include "events/rollback/IEventCycleRollbackJournalStore.h"
#include "events/rollback/IEventCycleRollbackPreferences.h"

namespace journal_test {

class MemoryPreferences : public IEventCycleRollbackPreferences {
  public:
    std::string GetString(const std::string& key, const std::string& defaultValue) override {
        auto it = values.find(key);
        return it == values.end() ? defaultValue : it->second;
    }
    void SetString(const std::string& key, const std::string& value) override {
        values[key] = value;
        calls.push_back("set " + key);
    }
    void TouchLocalSaveClock() override { calls.push_back("touch"); }
    void Save() override { calls.push_back("flush"); }
    std::string KeepAside(const std::string& prefix, const std::string& text) override {
        const std::string key = prefix + std::to_string(++kept);
        values[key] = text;
        calls.push_back("keep " + key);
        return key;
    }

    std::map<std::string, std::string> values;
    std::vector<std::string> calls;
    int kept = 0;
};

// The journal storage over memory preferences; saves from number failFromSave on throw and write
// nothing (0: never).
class FailingJournalStore : public IEventCycleRollbackJournalStore {
  public:
    FailingJournalStore() : prefs(std::make_shared<MemoryPreferences>()), storage(prefs) {}

    std::unique_ptr<EventCycleRollbackJournal> Load() override {
        ++loads;
        return storage.Load();
    }
    bool Save(const EventCycleRollbackJournal* journal) override {
        ++saves;
        if (failFromSave > 0 && saves >= failFromSave)
            throw std::runtime_error("store died at save " + std::to_string(saves));
        return storage.Save(journal);
    }
    // What a fresh load would see.
    EventCycleRollbackJournal Stored() { return *storage.Load(); }
    std::string Text() { return prefs->GetString(EventCycleRollbackSnapshotStorage::Key, ""); }

    std::shared_ptr<MemoryPreferences> prefs;
    EventCycleRollbackSnapshotStorage storage;
    int failFromSave = 0;
    int saves = 0;
    int loads = 0;
};

}  // namespace journal_test
