// The rollback journal's stored text ("event_cycle_rollback_journal"), which a corrupt or edited
// save can hold. Loading never fails: a text it refuses is kept aside first and the key then holds
// a sound journal. Whatever was read writes a text that reads back to itself; and the snapshot
// rules, run on what was read, leave at most the limit of copies, one per cycle, all restorable.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "events/rollback/EventCycleRollbackJournalLogic.h"
#include "events/rollback/EventCycleRollbackSnapshotStorage.h"
#include "events/rollback/IEventCycleRollbackPreferences.h"
#include "platform/engine/Debug.h"
#include "support/FuzzCheck.h"

namespace {

class MemoryPreferences : public IEventCycleRollbackPreferences {
  public:
    std::string GetString(const std::string& key, const std::string& def) override {
        return key == EventCycleRollbackSnapshotStorage::Key ? (has ? text : def) : def;
    }
    void SetString(const std::string& key, const std::string& value) override {
        if (key == EventCycleRollbackSnapshotStorage::Key) {
            text = value;
            has = true;
        }
    }
    void TouchLocalSaveClock() override {}
    void Save() override {}
    std::string KeepAside(const std::string& prefix, const std::string& value) override {
        kept = value;
        ++keptCount;
        return prefix + "1";
    }
    std::string text;
    bool has = false;
    std::string kept;
    int keptCount = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Debug::SetLogEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);

    auto prefs = std::make_shared<MemoryPreferences>();
    prefs->text = input;
    prefs->has = true;
    EventCycleRollbackSnapshotStorage storage(prefs);
    const auto outcome = EventCycleRollbackSnapshotStorage::Parse(input);
    FUZZ_CHECK(outcome.journal != nullptr);
    FUZZ_CHECK(outcome.journal->schemaVersion == EventCycleRollbackJournal::CurrentSchemaVersion);
    FUZZ_CHECK(!outcome.keepAside || !outcome.warning.empty());

    auto journal = storage.Load();
    FUZZ_CHECK(journal != nullptr);
    const std::string written = EventCycleRollbackSnapshotStorage::Serialize(*journal);
    FUZZ_CHECK(written == EventCycleRollbackSnapshotStorage::Serialize(*outcome.journal));
    if (outcome.keepAside) {
        // Kept aside exactly, and the key now holds what was read.
        FUZZ_CHECK(prefs->keptCount == 1 && prefs->kept == input);
        FUZZ_CHECK(prefs->text == written);
    } else {
        FUZZ_CHECK(prefs->keptCount == 0 && prefs->text == input);
    }

    // What is written reads back, soundly, to the same text.
    const auto again = EventCycleRollbackSnapshotStorage::Parse(written);
    FUZZ_CHECK_MSG(again.warning.empty(), "a written journal reads with a warning: %s",
                   again.warning.c_str());
    FUZZ_CHECK(EventCycleRollbackSnapshotStorage::Serialize(*again.journal) == written);

    // The snapshot rules on whatever was stored.
    for (auto& entry : journal->entries) {
        EventCycleRollbackJournalLogic::IsReplayableTransaction(&entry, &entry.transaction);
        EventCycleRollbackJournalLogic::TrimSnapshots(&entry, 3);
        FUZZ_CHECK(entry.snapshots.size() <= 3);
        std::set<std::tuple<int64_t, int64_t, int32_t>> cycles;
        for (const auto& snapshot : entry.snapshots) {
            FUZZ_CHECK(snapshot.IsRestorable());
            const bool fresh = cycles
                                   .insert({snapshot.identity.startUtcTicks, snapshot.identity.endUtcTicks,
                                            snapshot.identity.scheduleVersion})
                                   .second;
            FUZZ_CHECK_MSG(fresh, "two copies of one cycle survived a trim");
        }
        if (!entry.snapshots.empty()) {
            const auto& first = entry.snapshots.front();
            EventCycleRollbackJournalLogic::UpsertSnapshot(&entry, first.identity, first.payloadJson + " ",
                                                           EventCycleRollbackClockSource::TrustedServer,
                                                           first.capturedAtUtcTicks, 3);
            FUZZ_CHECK(entry.snapshots.size() <= 3);
        }
    }
    return 0;
}
