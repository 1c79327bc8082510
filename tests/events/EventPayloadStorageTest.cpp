#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EventStoresTestSupport.h"
#include "events/EventPayloadStorage.h"
#include "platform/engine/Debug.h"
#include "platform/json/Record.h"
#include "player_data/cloud/LocalSaveClock.h"

namespace {

struct ProgressPayload {
    int32_t progress = 0;
    std::string note;
};
PLATFORM_RECORD(ProgressPayload, progress, note)

// Another record type that can read the same text (its one field is the first one's).
struct CountPayload {
    int32_t progress = -1;
};
PLATFORM_RECORD(CountPayload, progress)

constexpr const char* kId = "piggy_bank";
constexpr const char* kCreatedLine =
    "[EventPayloadStorage] chưa có dữ liệu của event piggy_bank => khởi tạo new";

class EventPayloadStorageTest : public test::EventStoresTest {
  protected:
    std::string KeptAside() { return Stored("event_piggy_bank_corrupt_" + std::to_string(kNowUnix)); }
};

TEST_F(EventPayloadStorageTest, FindNeverCreatesAndLoadCachesWithoutStoring) {
    EXPECT_EQ(EventPayloadStorage::Key(kId), "event_piggy_bank");
    EXPECT_EQ(EventPayloadStorage::Find<ProgressPayload>(kId), nullptr);

    std::shared_ptr<ProgressPayload> loaded;
    {
        platform::ScopedLogCapture log;
        loaded = EventPayloadStorage::Load<ProgressPayload>(kId);
        EXPECT_EQ(log->CountContaining(kCreatedLine), 1);
    }
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(Store().HasKey("event_piggy_bank"));
    // Every reader gets the one cached object, so an unsaved change is what they all see.
    loaded->progress = 4;
    EXPECT_EQ(EventPayloadStorage::Find<ProgressPayload>(kId), loaded);
    EXPECT_EQ(EventPayloadStorage::Load<ProgressPayload>(kId), loaded);
}

TEST_F(EventPayloadStorageTest, SaveWritesAtOnceAndResetCacheDropsUnsavedChanges) {
    auto payload = std::make_shared<ProgressPayload>();
    payload->progress = 3;
    payload->note = "x";
    EventPayloadStorage::SaveNow(kId, payload);
    EXPECT_EQ(Stored("event_piggy_bank"), "{\"progress\":3,\"note\":\"x\"}");
    EXPECT_EQ(LocalSaveClock::Get(), platform::DateTime::FromUnixTimeSeconds(kNowUnix).Ticks());
    EXPECT_EQ(EventPayloadStorage::Find<ProgressPayload>(kId), payload);

    payload->progress = 99;
    EventPayloadStorage::ResetCache(kId);
    const auto reread = EventPayloadStorage::Find<ProgressPayload>(kId);
    ASSERT_NE(reread, nullptr);
    EXPECT_NE(reread, payload);
    EXPECT_EQ(reread->progress, 3);

    EventPayloadStorage::Reset(kId);
    EXPECT_FALSE(Store().HasKey("event_piggy_bank"));
    EXPECT_EQ(EventPayloadStorage::Find<ProgressPayload>(kId), nullptr);
    EXPECT_EQ(EventPayloadStorage::Load<ProgressPayload>(kId)->progress, 0);

    // A null payload is no record: nothing is written in its name.
    platform::ScopedLogCapture log;
    EventPayloadStorage::SaveNow<ProgressPayload>("chest_drop", nullptr);
    EXPECT_FALSE(Store().HasKey("event_chest_drop"));
    EXPECT_EQ(log->Count(platform::LogType::Error), 1);
}

// The cache keeps the record type with the object: a reader of another type reads the stored
// text as its own type, never the other reader's object.
TEST_F(EventPayloadStorageTest, ACachedObjectOfAnotherTypeIsNeverHandedOut) {
    auto progress = std::make_shared<ProgressPayload>();
    progress->progress = 7;
    EventPayloadStorage::SaveNow(kId, progress);

    const auto count = EventPayloadStorage::Find<CountPayload>(kId);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->progress, 7);
    // The other type's read replaced the entry; the first type reads the store again.
    const auto again = EventPayloadStorage::Load<ProgressPayload>(kId);
    EXPECT_NE(again, progress);
    EXPECT_EQ(again->progress, 7);
    EXPECT_EQ(EventPayloadStorage::Find<ProgressPayload>(kId), again);
}

// A lone brace: Find reports it and leaves it; Load keeps it aside before its fresh record can
// be saved over it.
TEST_F(EventPayloadStorageTest, UnreadableTextIsReportedByFindAndKeptAsideByLoad) {
    Store().SetString("event_piggy_bank", "{");
    {
        platform::ScopedLogCapture log;
        EXPECT_EQ(EventPayloadStorage::Find<ProgressPayload>(kId), nullptr);
        EXPECT_EQ(log->Count(platform::LogType::Error), 1);
        EXPECT_TRUE(log->Contains(platform::LogType::Error, "Error load event: piggy_bank"));
    }
    EXPECT_EQ(Stored("event_piggy_bank"), "{");

    std::shared_ptr<ProgressPayload> fresh;
    {
        platform::ScopedLogCapture log;
        fresh = EventPayloadStorage::Load<ProgressPayload>(kId);
        EXPECT_FALSE(log->Contains(kCreatedLine));
    }
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->progress, 0);
    EXPECT_EQ(KeptAside(), "{");
    fresh->progress = 1;
    EventPayloadStorage::SaveNow(kId, fresh);
    EXPECT_EQ(KeptAside(), "{");
    EXPECT_EQ(Stored("event_piggy_bank"), "{\"progress\":1,\"note\":\"\"}");

    // A number under the key is no text either: it goes aside as it is stored.
    Store().SetInt("event_chest_drop", 5);
    EXPECT_EQ(EventPayloadStorage::Load<ProgressPayload>("chest_drop")->progress, 0);
    EXPECT_EQ(Store().GetInt("event_chest_drop_corrupt_" + std::to_string(kNowUnix), -1), 5);
}

// A caller's remembered answer is the plain Find's answer after every way a payload can appear,
// change or go: a save, a direct write of the store (a cloud restore), a reset, a dropped cache.
TEST_F(EventPayloadStorageTest, ARememberedFindFollowsEveryWriteOfTheCacheOrTheStore) {
    EventPayloadStorage::FindMemo memo;
    auto find = [&] { return EventPayloadStorage::Find<ProgressPayload>(kId, memo); };
    EXPECT_EQ(find(), nullptr);
    EXPECT_EQ(find(), nullptr);

    Store().SetString("event_piggy_bank", "{\"progress\":2}");
    auto stored = find();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->progress, 2);
    EXPECT_EQ(find(), stored);
    EXPECT_EQ(EventPayloadStorage::Find<ProgressPayload>(kId), stored);

    auto saved = std::make_shared<ProgressPayload>();
    saved->progress = 7;
    EventPayloadStorage::SaveNow(kId, saved);
    EXPECT_EQ(find(), saved);

    // The store rewritten underneath, then the cache dropped as a restore does.
    Store().SetString("event_piggy_bank", "{\"progress\":8}");
    EventPayloadStorage::ResetCache(kId);
    ASSERT_NE(find(), nullptr);
    EXPECT_EQ(find()->progress, 8);

    EventPayloadStorage::Reset(kId);
    EXPECT_EQ(find(), nullptr);
    Store().SetString("event_piggy_bank", "{\"progress\":9}");
    ASSERT_NE(find(), nullptr);
    EXPECT_EQ(find()->progress, 9);
    Store().DeleteAll();
    EventPayloadStorage::ForgetAll();
    EXPECT_EQ(find(), nullptr);

    // Unreadable text is reported by each Find, as without a memo.
    Store().SetString("event_piggy_bank", "{");
    platform::ScopedLogCapture log;
    EXPECT_EQ(find(), nullptr);
    EXPECT_EQ(find(), nullptr);
    EXPECT_EQ(log->CountContaining("Error load event: piggy_bank"), 2);
}

// The cache belongs to the engine's store: a new engine with another store reads its own.
TEST_F(EventPayloadStorageTest, TheCacheDoesNotOutliveItsEngine) {
    EventPayloadStorage::Load<ProgressPayload>(kId)->progress = 5;
    StartEngine();
    EXPECT_EQ(EventPayloadStorage::Find<ProgressPayload>(kId), nullptr);

    // A remembered absence belongs to its store as well.
    EventPayloadStorage::FindMemo memo;
    EXPECT_EQ(EventPayloadStorage::Find<ProgressPayload>(kId, memo), nullptr);
    StartEngine();
    Store().SetString("event_piggy_bank", "{\"progress\":6}");
    ASSERT_NE(EventPayloadStorage::Find<ProgressPayload>(kId, memo), nullptr);
    EXPECT_EQ(EventPayloadStorage::Find<ProgressPayload>(kId, memo)->progress, 6);
}

}  // namespace
