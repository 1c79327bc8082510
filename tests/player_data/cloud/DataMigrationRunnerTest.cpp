/*
 * Checks how one-off data migrations are gated, recorded and retried, using a real engine whose
 * device store sits in a temporary directory. A counting step goes through the runner, and the
 * tests then compare its run count with the version read back through the migration store and with
 * the raw JSON text on the device. The migration store is a shared instance that keeps its list in
 * memory, so a test that changes the device text directly or restarts the engine has to invalidate
 * that cache before reading.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "player_data/cloud/DataMigrationRunner.h"
#include "player_data/cloud/LocalSaveClock.h"
#include "support/TempDir.h"

namespace {

class CountingStep : public IDataMigrationStep {
  public:
    CountingStep(std::string id, int32_t version) : id_(std::move(id)), version_(version) {}
    std::string Id() const override { return id_; }
    int32_t Version() const override { return version_; }
    void Migrate() override {
        // Counted before the throw, so a failed attempt shows up in runs as well.
        ++runs;
        if (fail) throw std::runtime_error("migration broke");
    }
    int runs = 0;
    bool fail = false;

  private:
    std::string id_;
    int32_t version_;
};

class DataMigrationTest : public ::testing::Test {
  protected:
    void SetUp() override { StartEngine(); }
    // The shared store outlives the fixture; without this, versions cached by one test would still
    // count as applied in the next.
    void TearDown() override { Store()->InvalidateCache(); }
    void StartEngine() {
        // The old engine is destroyed before its successor opens the same directory, so a second
        // call acts as an app restart on one device.
        engine.reset();
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
    }
    platform::DeviceStore& Device() { return *engine->Store(); }
    static DeviceStoreDataMigrationStore* Store() { return DeviceStoreDataMigrationStore::Instance(); }
    // The fallback text tells a key that was never written apart from a stored list that is empty.
    std::string Stored() { return Device().GetString(DeviceStoreDataMigrationStore::Key, "<none>"); }

    // Declared before the engine, so it is destroyed after it and the directory outlasts the
    // engine using it.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
};

TEST_F(DataMigrationTest, VersionsGateTheStep) {
    struct Case {
        int32_t recorded;  // 0: nothing recorded
        int32_t stepVersion;
        bool runs;
        int32_t recordedAfter;
    };
    // A step runs only when its version is above the recorded one, and a missing record reads as
    // 0. So 1 to 2 runs and records 2, 3 against 2 keeps 3, and versions 0 and -1 can't run even
    // on a fresh device.
    const Case cases[] = {
        {0, 1, true, 1},  {1, 2, true, 2},  {2, 2, false, 2},
        {3, 2, false, 3}, {0, 0, false, 0}, {0, -1, false, 0},
    };
    for (const Case& c : cases) {
        // A separate id per row keeps the record left by one row from gating another.
        const std::string id = "step_" + std::to_string(c.recorded) + "_" + std::to_string(c.stepVersion);
        if (c.recorded > 0) Store()->SetAppliedVersion(id, c.recorded);
        CountingStep step(id, c.stepVersion);
        EXPECT_EQ(DataMigrationRunner::Run(&step), c.runs) << id;
        EXPECT_EQ(step.runs, c.runs ? 1 : 0) << id;
        EXPECT_EQ(Store()->GetAppliedVersion(id), c.recordedAfter) << id;
    }
}

TEST_F(DataMigrationTest, StepsWithoutIdOrStoreNeverRun) {
    CountingStep unnamed("", 1);
    EXPECT_FALSE(DataMigrationRunner::Run(&unnamed));
    EXPECT_EQ(unnamed.runs, 0);
    EXPECT_EQ(Stored(), "<none>");

    CountingStep step("a", 1);
    EXPECT_FALSE(DataMigrationRunner::Run(&step, nullptr));
    EXPECT_FALSE(DataMigrationRunner::Run(nullptr));
    EXPECT_EQ(step.runs, 0);
}

TEST_F(DataMigrationTest, FailedStepRecordsNothingAndRunsAgain) {
    CountingStep step("win_streak_u87_progress", 1);
    step.fail = true;
    EXPECT_FALSE(DataMigrationRunner::Run(&step));
    EXPECT_TRUE(log->Contains(platform::LogType::Exception, "migration broke"));
    EXPECT_EQ(Store()->GetAppliedVersion("win_streak_u87_progress"), 0);
    // Not even an empty list is written after a failure, so the next run starts from the same
    // state.
    EXPECT_EQ(Stored(), "<none>");

    step.fail = false;
    EXPECT_TRUE(DataMigrationRunner::Run(&step));
    // One failed attempt plus one success; the third call is gated by the recorded version and
    // leaves the count at 2.
    EXPECT_EQ(step.runs, 2);
    EXPECT_FALSE(DataMigrationRunner::Run(&step));
    EXPECT_EQ(step.runs, 2);
}

TEST_F(DataMigrationTest, StoredListKeepsFirstRecordedOrderAndChangesInPlace) {
    Store()->SetAppliedVersion("A", 1);
    Store()->SetAppliedVersion("B", 2);
    EXPECT_EQ(Stored(), R"({"entries":[{"id":"A","version":1},{"id":"B","version":2}]})");
    Store()->SetAppliedVersion("A", 3);
    EXPECT_EQ(Stored(), R"({"entries":[{"id":"A","version":3},{"id":"B","version":2}]})");
    // A lower version replaces a higher one; ids are exact.
    Store()->SetAppliedVersion("B", 1);
    EXPECT_EQ(Store()->GetAppliedVersion("B"), 1);
    EXPECT_EQ(Store()->GetAppliedVersion("b"), 0);
}

TEST_F(DataMigrationTest, RecordingStampsTheSaveClockAndSurvivesARestart) {
    EXPECT_EQ(LocalSaveClock::Get(), 0);
    CountingStep step("master_pass_summer_pass_override", 2);
    ASSERT_TRUE(DataMigrationRunner::Run(&step));
    EXPECT_GT(LocalSaveClock::Get(), 0);

    // Flushed: a new run on the same device reads it back.
    StartEngine();
    // The in-memory list survives the engine change, so without this the checks below could pass
    // without touching the disk.
    Store()->InvalidateCache();
    EXPECT_EQ(Device().GetString(DeviceStoreDataMigrationStore::Key),
              R"({"entries":[{"id":"master_pass_summer_pass_override","version":2}]})");
    EXPECT_GT(LocalSaveClock::Get(), 0);
    CountingStep again("master_pass_summer_pass_override", 2);
    EXPECT_FALSE(DataMigrationRunner::Run(&again));
}

TEST_F(DataMigrationTest, CacheIsReadOnceUntilInvalidated) {
    Store()->SetAppliedVersion("A", 1);
    Store()->SetAppliedVersion("B", 4);
    // Removes the text underneath the cache, so a correct answer after this can only come from
    // memory.
    Device().DeleteKey(DeviceStoreDataMigrationStore::Key);
    EXPECT_EQ(Store()->GetAppliedVersion("A"), 1);  // served from memory

    Store()->InvalidateCache();
    EXPECT_EQ(Store()->GetAppliedVersion("A"), 0);
    EXPECT_EQ(Store()->GetAppliedVersion("B"), 0);

    // A restored copy written behind the store's back is seen after invalidating.
    Device().SetString(DeviceStoreDataMigrationStore::Key, R"({"entries":[{"id":"C","version":5}]})");
    Store()->InvalidateCache();
    EXPECT_EQ(Store()->GetAppliedVersion("C"), 5);
}

TEST_F(DataMigrationTest, UnreadableRecordCountsAsNothingApplied) {
    struct Case {
        const char* text;
        bool logged;
    };
    const Case cases[] = {
        {"not json", true},
        {"[1,2]", true},
        {R"({"entries":"x"})", false},  // a list of the wrong kind: read leniently as empty
        {"{}", false},
    };
    for (const Case& c : cases) {
        Device().SetString(DeviceStoreDataMigrationStore::Key, c.text);
        Store()->InvalidateCache();
        // Drops the error logged by an earlier row, which would otherwise satisfy the check for
        // this one.
        log->Clear();
        EXPECT_EQ(Store()->GetAppliedVersion("A"), 0) << c.text;
        EXPECT_EQ(log->Contains(platform::LogType::Error, "[DataMigration]"), c.logged) << c.text;
    }
    // The unreadable text doesn't block later work: the step runs and its record replaces the old
    // content with a well-formed list.
    CountingStep step("A", 1);
    EXPECT_TRUE(DataMigrationRunner::Run(&step));
    EXPECT_EQ(Stored(), R"({"entries":[{"id":"A","version":1}]})");
}

TEST_F(DataMigrationTest, RunAllCountsStepsAppliedNowInOrder) {
    class OrderStore : public IDataMigrationStore {
      public:
        // Answers from the id alone and ignores what was recorded, so the order list is purely a
        // log of writes.
        int32_t GetAppliedVersion(const std::string& id) override { return id == "done" ? 1 : 0; }
        void SetAppliedVersion(const std::string& id, int32_t) override { order.push_back(id); }
        std::vector<std::string> order;
    } store;
    CountingStep first("first", 1), done("done", 1), broken("broken", 1), last("last", 1);
    broken.fail = true;
    std::vector<IDataMigrationStep*> steps{&first, &done, nullptr, &broken, &last};
    // Only "first" and "last" count: "done" is already at version 1, the null entry is skipped,
    // and the throw from "broken" is contained so the steps after it still run.
    EXPECT_EQ(DataMigrationRunner::RunAll(steps, &store), 2);
    EXPECT_EQ(store.order, (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(DataMigrationRunner::RunAll(steps, nullptr), 0);
}

}  // namespace
