/*
 * Fixes the exact text of the rollback journal and the rules for loading, saving and rescuing it.
 * Most checks use an in-memory preferences fake that records its calls and counts the texts kept
 * aside, while the last test runs the default storage over the device store. Load gives an empty
 * journal when the text cannot be used at all. Text it could not fully read is first copied to a
 * separate key, and only then is the journal key rewritten.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../EventStoresTestSupport.h"
#include "RollbackJournalFakes.h"
#include "events/rollback/EventCycleRollbackSnapshotStorage.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"

namespace {

using journal_test::MemoryPreferences;
using Storage = EventCycleRollbackSnapshotStorage;

const std::string kKey = Storage::Key;

// Builds a journal whose transaction is left at its defaults, so it stands for an entry without
// one. The snapshot's clock source differs from the entry's, so a serializer that mixed up the two
// would be caught.
EventCycleRollbackJournal OneEntryJournal() {
    EventCycleRollbackJournal journal;
    EventCycleRollbackJournalEntry entry;
    entry.eventId = "win_streak";
    entry.lastObservedIdentity = {1, 2, 3};
    entry.lastObservedActivity = EventCycleRollbackActivity::Active;
    entry.lastObservedClockSource = EventCycleRollbackClockSource::TrustFallback;
    entry.pendingTrustedReconciliation = true;
    entry.revision = 4;
    // Positional values: identity, activity, payload text, clock source, capture ticks 5 and
    // capture revision 4.
    entry.snapshots.push_back({{1, 2, 3},
                               EventCycleRollbackActivity::Active,
                               "{\"a\":1}",
                               EventCycleRollbackClockSource::LegacyLocal,
                               5,
                               4});
    journal.entries.push_back(entry);
    return journal;
}

TEST(EventCycleRollbackSnapshotStorageTest, StoredFormIsByteExactWithAnAbsentTransactionAsZeros) {
    // Enums are stored as numbers: Active is 2, TrustFallback 1 and LegacyLocal 0. Renumbering
    // them or reordering fields would change text already on devices. The payload is a JSON string
    // inside the JSON, hence its escaped quotes.
    const std::string expected =
        R"({"schemaVersion":1,"entries":[{"eventId":"win_streak",)"
        R"("lastObservedIdentity":{"startUtcTicks":1,"endUtcTicks":2,"scheduleVersion":3},)"
        R"("lastObservedActivity":2,"lastObservedClockSource":1,"pendingTrustedReconciliation":true,"revision":4,)"
        R"("transaction":{"operationId":"","eventId":"",)"
        R"("sourceIdentity":{"startUtcTicks":0,"endUtcTicks":0,"scheduleVersion":0},"sourceActivity":0,)"
        R"("targetIdentity":{"startUtcTicks":0,"endUtcTicks":0,"scheduleVersion":0},"targetActivity":0,)"
        R"("result":0,"phase":0,"payloadJson":"","hasPayload":false,"isRecoveryReplay":false,"trustedNowUtcTicks":0},)"
        R"("snapshots":[{"identity":{"startUtcTicks":1,"endUtcTicks":2,"scheduleVersion":3},"activity":2,)"
        R"("payloadJson":"{\"a\":1}","clockSource":0,"capturedAtUtcTicks":5,"captureRevision":4}]}]})";
    EXPECT_EQ(Storage::Serialize(OneEntryJournal()), expected);

    // A transaction and the largest ticks survive a save and a load unchanged.
    auto prefs = std::make_shared<MemoryPreferences>();
    Storage storage(prefs);
    EventCycleRollbackJournal journal = OneEntryJournal();
    auto& t = journal.entries[0].transaction;
    t.operationId = "0123456789abcdef0123456789abcdef";
    t.eventId = "win_streak";
    // Ticks this large exceed 2^53, so a reader or writer that went through a double would round
    // them and fail the comparison below.
    t.targetIdentity = {1, kEventCycleRollbackMaxUtcTicks, 2};
    t.result = EventCycleRollbackResult::InitializedFallback;
    t.phase = EventCycleRollbackTransactionPhase::CoreApplied;
    t.isRecoveryReplay = true;
    t.trustedNowUtcTicks = kEventCycleRollbackMaxUtcTicks;
    ASSERT_TRUE(storage.Save(&journal));
    const auto loaded = storage.Load();
    // Comparing the serialized texts covers every stored field at once, without an equality
    // operator on the journal.
    EXPECT_EQ(Storage::Serialize(*loaded), Storage::Serialize(journal));
    // The stored form has no field that says whether a transaction is present, so this must follow
    // from the loaded values.
    EXPECT_TRUE(loaded->entries[0].HasTransaction());
}

TEST(EventCycleRollbackSnapshotStorageTest, LoadRules) {
    struct Case {
        const char* name;
        std::string text;
        const char* warning;  // nullptr: no warning at all
        size_t entries;
        bool keptAside;
    };
    // A warning and a kept copy go together in these cases. Version 2 text is not read, so its
    // entry survives only in the copy. A wrong-typed value costs only that value: the entry is
    // still loaded, but the text is kept because something was lost. The trailing space expected
    // for "{ nope }" means that message must carry on after the full stop.
    const Case cases[] = {
        {"empty", "", nullptr, 0, false},
        {"white space", " \n\t ", nullptr, 0, false},
        {"array", "[1,2]", "Event cycle rollback journal is malformed.", 0, true},
        {"unterminated", "{\"schemaVersion\":1", "Event cycle rollback journal is malformed.", 0, true},
        {"braces but no JSON", "{ nope }", "Event cycle rollback journal is malformed. ", 0, true},
        {"null", " null ", "Event cycle rollback journal is malformed.", 0, true},
        {"version 2", R"({"schemaVersion":2,"entries":[{"eventId":"a"}]})",
         "Event cycle rollback journal has unsupported schema version 2.", 0, true},
        {"no version reads as 1", R"( {"entries":[{"eventId":"a"}]} )", nullptr, 1, false},
        {"no entries", R"({"schemaVersion":1})", nullptr, 0, false},
        {"entry without snapshots", R"({"schemaVersion":1,"entries":[{"eventId":"a","snapshots":null}]})",
         nullptr, 1, false},
        {"wrong-typed value", R"({"schemaVersion":1,"entries":[{"eventId":"a","revision":"x"}]})",
         "wrong type at /entries/0/revision", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Created afresh for each case and before the storage, so the count of warnings covers
        // this load only.
        platform::ScopedLogCapture log;
        auto prefs = std::make_shared<MemoryPreferences>();
        // The empty case leaves the key out altogether, so it tests a first start. GetString with
        // an empty default still matches the case text in the final check.
        if (!c.text.empty()) prefs->values[kKey] = c.text;
        Storage storage(prefs);
        const auto journal = storage.Load();
        ASSERT_NE(journal, nullptr);
        // Holds even for the version 2 text: the replacement journal has the supported version,
        // not the one that was read.
        EXPECT_EQ(journal->schemaVersion, 1);
        EXPECT_EQ(journal->entries.size(), c.entries);
        if (c.warning) {
            EXPECT_TRUE(log->Contains(platform::LogType::Warning, c.warning)) << "missing: " << c.warning;
        } else {
            EXPECT_EQ(log->Count(platform::LogType::Warning), 0);
        }
        EXPECT_EQ(prefs->kept, c.keptAside ? 1 : 0);
        if (c.keptAside) {
            // The text is safe under its own key before anything can overwrite it, and the journal
            // key then holds what was read, so a second load keeps nothing aside again.
            EXPECT_EQ(prefs->values[std::string(Storage::CorruptKeyPrefix) + "1"], c.text);
            EXPECT_EQ(prefs->values[kKey], Storage::Serialize(*journal));
            storage.Load();
            EXPECT_EQ(prefs->kept, 1);
        } else {
            EXPECT_EQ(prefs->GetString(kKey, ""), c.text) << "loading changed the stored text";
        }
    }
}

TEST(EventCycleRollbackSnapshotStorageTest, SaveWritesOnlyAChangedTextAndRejectsNone) {
    auto prefs = std::make_shared<MemoryPreferences>();
    Storage storage(prefs);
    const EventCycleRollbackJournal journal = OneEntryJournal();
    EXPECT_TRUE(storage.Save(&journal));
    // The text is set first, then the save clock is touched, and the flush comes last so that it
    // covers both.
    EXPECT_EQ(prefs->calls, (std::vector<std::string>{"set " + kKey, "touch", "flush"}));

    prefs->calls.clear();
    // False means that nothing was written, not that the save failed.
    EXPECT_FALSE(storage.Save(&journal));
    EXPECT_TRUE(prefs->calls.empty()) << "an unchanged save touched the store or the save clock";

    // A null journal is refused on saving, while null preferences are refused on construction,
    // before any load or save can use them.
    EXPECT_THROW(storage.Save(nullptr), platform::ArgumentNullException);
    EXPECT_THROW(Storage(std::shared_ptr<IEventCycleRollbackPreferences>()), platform::ArgumentNullException);
}

// Over the real device store: the default storage reaches the engine's store and keeps a broken
// text there under a key of its own.
class EventCycleRollbackDeviceStorageTest : public test::EventStoresTest {};

TEST_F(EventCycleRollbackDeviceStorageTest, RoundTripsAndKeepsABrokenTextAside) {
    Storage storage;
    const EventCycleRollbackJournal journal = OneEntryJournal();
    ASSERT_TRUE(storage.Save(&journal));
    EXPECT_EQ(Stored(kKey), Storage::Serialize(journal));
    EXPECT_EQ(Storage::Serialize(*storage.Load()), Storage::Serialize(journal));

    // Replaces the good journal directly in the store, as a damaged write would, so the next load
    // has to rescue this text.
    Store().SetString(kKey, "{broken");
    platform::ScopedLogCapture log;
    EXPECT_TRUE(storage.Load()->entries.empty());
    bool found = false;
    for (const auto& key : Store().Keys()) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The rest of the key is not fixed here, which is why all keys are scanned.
        if (key.rfind(Storage::CorruptKeyPrefix, 0) == 0 && Store().GetString(key) == "{broken") found = true;
    }
    EXPECT_TRUE(found) << "the broken journal was not kept aside";

    // A journal key that holds a number (no text) is moved aside too, not overwritten.
    Store().SetInt(kKey, 42);
    EXPECT_TRUE(storage.Load()->entries.empty());
    // Saving after the load puts text under the journal key again. Had the number still been
    // there, this write would have destroyed it.
    ASSERT_TRUE(storage.Save(&journal));
    int numbersKept = 0;
    for (const auto& key : Store().Keys()) {
        // The journal key itself is skipped, so only copies count. Exactly one is expected: the
        // load and the save together must not keep the same number twice.
        if (key != kKey && key.rfind(kKey, 0) == 0 && Store().GetInt(key) == 42) ++numbersKept;
    }
    EXPECT_EQ(numbersKept, 1);
}

}  // namespace
