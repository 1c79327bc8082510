#include <gtest/gtest.h>

#include <string>

#include "EventStoresTestSupport.h"
#include "events/EventIndexStorage.h"
#include "platform/engine/Debug.h"
#include "platform/time/DeviceClock.h"
#include "player_data/cloud/LocalSaveClock.h"
#include "time/Printers.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;

class EventIndexStorageTest : public test::EventStoresTest {
  protected:
    static DateTime Local(int day, int hour) {
        return DateTime(2026, 3, day, hour, 0, 0, DateTimeKind::Local);
    }
    static int64_t UtcTicks(int day, int hour) {
        return DateTime(2026, 3, day, hour, 0, 0, DateTimeKind::Utc).Ticks();
    }
    struct Window {
        bool found;
        DateTime start, end;
        int32_t version;
    };
    static Window Read(const std::string& id) {
        Window w{};
        w.found = EventIndexStorage::TryGetCycleWindow(id, w.start, w.end, w.version);
        return w;
    }
    std::string KeptAside() {
        return Stored(std::string(EventIndexStorage::CorruptKeyPrefix) + std::to_string(kNowUnix));
    }
};

// The stored form is what older builds and the cloud copy read: members, order and number forms
// byte for byte.
TEST_F(EventIndexStorageTest, StoredTextIsByteExact) {
    EventIndexStorage::EnsureJoined("win_streak");
    EventIndexStorage::SetCycleWindow("win_streak", Local(9, 8), Local(16, 8), 3);
    EventIndexStorage::SetCycleWindow("piggy_bank", DateTime(UtcTicks(1, 0), DateTimeKind::Utc),
                                      DateTime(UtcTicks(2, 0), DateTimeKind::Utc), 1);
    const int64_t now = DateTime::FromUnixTimeSeconds(kNowUnix).Ticks();
    EXPECT_EQ(
        Stored(EventIndexStorage::Key),
        "{\"eventCycles\":[{\"eventId\":\"win_streak\",\"joined\":true,\"currentCycleStartTicks\":" +
            std::to_string(UtcTicks(9, 1)) + ",\"currentCycleEndTicks\":" + std::to_string(UtcTicks(16, 1)) +
            ",\"activeScheduleVersion\":3,\"firstJoinTicks\":" + std::to_string(now) +
            "},{\"eventId\":\"piggy_bank\",\"joined\":true,\"currentCycleStartTicks\":" +
            std::to_string(UtcTicks(1, 0)) + ",\"currentCycleEndTicks\":" + std::to_string(UtcTicks(2, 0)) +
            ",\"activeScheduleVersion\":1,\"firstJoinTicks\":0}]}");
    // Every write counts as a local save for the cloud's conflict rule.
    EXPECT_EQ(LocalSaveClock::Get(), now);
}

// Windows are instants: a zone change moves the local reading, not the stored ticks. UTC values
// keep their ticks; unspecified ones are read as local time.
TEST_F(EventIndexStorageTest, WindowsAreStoredAsUtcAndReadInTheCurrentZone) {
    struct Case {
        const char* name;
        DateTimeKind kind;
        int startHourInUtc;  // the stored start for a 10:00 value written at UTC+7
    };
    const Case cases[] = {{"local", DateTimeKind::Local, 3},
                          {"unspecified", DateTimeKind::Unspecified, 3},
                          {"utc", DateTimeKind::Utc, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetZoneHours(7);
        const DateTime start(2026, 3, 10, 10, 0, 0, c.kind), end(2026, 3, 10, 12, 0, 0, c.kind);
        EventIndexStorage::SetCycleWindow(c.name, start, end, 2);
        const EventCycleUserState stored = EventIndexStorage::Snapshot().eventCycles.back();
        EXPECT_EQ(stored.currentCycleStartTicks, UtcTicks(10, c.startHourInUtc));
        EXPECT_EQ(stored.currentCycleEndTicks - stored.currentCycleStartTicks,
                  2 * platform::TimeSpan::TicksPerHour);

        Window w = Read(c.name);
        ASSERT_TRUE(w.found);
        EXPECT_EQ(w.start.Kind(), DateTimeKind::Local);
        EXPECT_EQ(w.start, Local(10, c.startHourInUtc + 7));
        EXPECT_EQ(w.version, 2);

        // Moved to UTC+2, and read back from the store as a fresh process would.
        SetZoneHours(2);
        EventIndexStorage::Forget();
        w = Read(c.name);
        EXPECT_EQ(w.start, Local(10, c.startHourInUtc + 2));
        EXPECT_EQ(w.end, Local(10, c.startHourInUtc + 4));
    }
}

TEST_F(EventIndexStorageTest, LookupOfAnUnknownIdAddsAnUnjoinedEntryAndSavesIt) {
    const Window w = Read("card_rush");
    EXPECT_FALSE(w.found);
    EXPECT_EQ(w.start, DateTime());
    EXPECT_EQ(w.end, DateTime());
    EXPECT_EQ(w.version, 0);
    EXPECT_FALSE(EventIndexStorage::HasJoined("card_rush"));
    EXPECT_EQ(Stored(EventIndexStorage::Key),
              "{\"eventCycles\":[{\"eventId\":\"card_rush\",\"joined\":false,\"currentCycleStartTicks\":0,"
              "\"currentCycleEndTicks\":0,\"activeScheduleVersion\":0,\"firstJoinTicks\":0}]}");
    // A second lookup adds no second entry; ids are compared exactly.
    Read("card_rush");
    Read("Card_Rush");
    EXPECT_EQ(EventIndexStorage::Snapshot().eventCycles.size(), 2u);
}

TEST_F(EventIndexStorageTest, JoiningWritesOnceAndKeepsAnExistingWindow) {
    EventIndexStorage::SetCycleWindow("stamp_card", Local(1, 0), Local(8, 0), 4);
    // A window write joins without a join time.
    EXPECT_TRUE(EventIndexStorage::HasJoined("stamp_card"));
    EXPECT_EQ(EventIndexStorage::Snapshot().eventCycles[0].firstJoinTicks, 0);

    // An entry with a window but not joined (as a damaged or older save may hold) keeps it.
    Store().SetString(
        EventIndexStorage::Key,
        "{\"eventCycles\":[{\"eventId\":\"stamp_card\",\"joined\":false,\"currentCycleStartTicks\":" +
            std::to_string(UtcTicks(1, 0)) + ",\"currentCycleEndTicks\":" + std::to_string(UtcTicks(8, 0)) +
            ",\"activeScheduleVersion\":4,\"firstJoinTicks\":0}]}");
    EventIndexStorage::Load();
    EventIndexStorage::EnsureJoined("stamp_card");
    const EventCycleUserState first = EventIndexStorage::Snapshot().eventCycles.at(0);
    EXPECT_TRUE(first.joined);
    EXPECT_EQ(first.firstJoinTicks, DateTime::FromUnixTimeSeconds(kNowUnix).Ticks());
    EXPECT_EQ(first.currentCycleStartTicks, UtcTicks(1, 0));
    EXPECT_EQ(first.activeScheduleVersion, 4);

    // The second join, an hour on, writes nothing: neither the text nor the save clock move.
    const std::string text = Stored(EventIndexStorage::Key);
    const int64_t saved = LocalSaveClock::Get();
    platform::DeviceClock::Advance(platform::TimeSpan::FromHours(1));
    EventIndexStorage::EnsureJoined("stamp_card");
    EXPECT_EQ(Stored(EventIndexStorage::Key), text);
    EXPECT_EQ(LocalSaveClock::Get(), saved);
}

TEST_F(EventIndexStorageTest, AnEmptyOrBackwardWindowIsRefusedAndTheOldOneStays) {
    EventIndexStorage::SetCycleWindow("master_pass", Local(1, 0), Local(2, 0), 1);
    const std::string text = Stored(EventIndexStorage::Key);
    const std::pair<DateTime, DateTime> bad[] = {{Local(5, 0), Local(5, 0)}, {Local(5, 0), Local(4, 0)}};
    for (const auto& [start, end] : bad) {
        platform::ScopedLogCapture log;
        EventIndexStorage::SetCycleWindow("master_pass", start, end, 9);
        EXPECT_TRUE(log->Contains(platform::LogType::Error,
                                  "[EventIndexStorage] Invalid window: master_pass end<=start"));
    }
    // An unknown id is not created by a refused write either.
    EventIndexStorage::SetCycleWindow("chest_drop", Local(5, 0), Local(5, 0), 1);
    EXPECT_EQ(Stored(EventIndexStorage::Key), text);
    EXPECT_EQ(Read("master_pass").start, Local(1, 0));
}

TEST_F(EventIndexStorageTest, RemoveEndsParticipationAndTheNextJoinStartsAfresh) {
    EXPECT_FALSE(EventIndexStorage::Remove("secret_deal"));
    EXPECT_EQ(Stored(EventIndexStorage::Key), "<none>");

    EventIndexStorage::EnsureJoined("secret_deal");
    EventIndexStorage::SetCycleWindow("secret_deal", Local(1, 0), Local(2, 0), 1);
    EXPECT_TRUE(EventIndexStorage::Remove("secret_deal"));
    EXPECT_FALSE(EventIndexStorage::HasJoined("secret_deal"));
    EXPECT_EQ(Stored(EventIndexStorage::Key), "{\"eventCycles\":[]}");

    platform::DeviceClock::Advance(platform::TimeSpan::FromDays(1));
    EventIndexStorage::EnsureJoined("secret_deal");
    const EventCycleUserState fresh = EventIndexStorage::Snapshot().eventCycles.at(0);
    EXPECT_EQ(fresh.firstJoinTicks, DateTime::FromUnixTimeSeconds(kNowUnix + 86400).Ticks());
    EXPECT_EQ(fresh.currentCycleStartTicks, 0);
}

// The cloud restore rewrites the key underneath the in-memory index; Load makes it visible.
TEST_F(EventIndexStorageTest, LoadTakesWhatAnotherWriterStored) {
    EventIndexStorage::EnsureJoined("token_collection");
    Store().SetString(
        EventIndexStorage::Key,
        "{\"eventCycles\":[{\"eventId\":\"piggy_bank\",\"joined\":true,\"currentCycleStartTicks\":" +
            std::to_string(UtcTicks(1, 0)) + ",\"currentCycleEndTicks\":" + std::to_string(UtcTicks(3, 0)) +
            ",\"activeScheduleVersion\":5,\"firstJoinTicks\":1}]}");
    EXPECT_TRUE(EventIndexStorage::HasJoined("token_collection"));  // not reread by itself
    EventIndexStorage::Load();
    EXPECT_FALSE(EventIndexStorage::HasJoined("token_collection"));
    const Window w = Read("piggy_bank");
    EXPECT_TRUE(w.found);
    EXPECT_EQ(w.end, Local(3, 7));
    EXPECT_EQ(w.version, 5);
}

// Regression: an unreadable index used to read as empty, and the next join wrote that empty
// index over every other join. The text now goes aside first, under its own key.
TEST_F(EventIndexStorageTest, AnUnreadableIndexIsKeptAsideBeforeAnyWrite) {
    const std::string broken = "{\"eventCycles\":[{\"eventId\":\"win_streak\",\"joined\":tr";
    Store().SetString(EventIndexStorage::Key, broken);
    const int64_t savedBefore = LocalSaveClock::Get();
    {
        platform::ScopedLogCapture log;
        EXPECT_FALSE(EventIndexStorage::HasJoined("win_streak"));
        EXPECT_TRUE(log->Contains(platform::LogType::Error,
                                  "[EventIndexStorage] The stored index \"event_cycles\" cannot be read"));
    }
    EXPECT_EQ(KeptAside(), broken);
    // Putting it aside is no save: the cloud copy is not outranked by the emptied index.
    EXPECT_EQ(LocalSaveClock::Get(), savedBefore);
    EventIndexStorage::EnsureJoined("piggy_bank");
    EXPECT_EQ(KeptAside(), broken);
    // A reread after the write finds a sound index and keeps nothing more aside.
    EventIndexStorage::Load();
    EXPECT_TRUE(EventIndexStorage::HasJoined("piggy_bank"));
}

TEST_F(EventIndexStorageTest, DamagedRowsAreKeptAsideAndNeverCrashALookup) {
    // A number where the text should be: the row itself goes aside.
    Store().SetInt(EventIndexStorage::Key, 7);
    EXPECT_FALSE(EventIndexStorage::HasJoined("win_streak"));
    EXPECT_EQ(Store().GetInt(std::string(EventIndexStorage::CorruptKeyPrefix) + std::to_string(kNowUnix), -1),
              7);

    // A value of the wrong kind costs that field only; the text is kept aside whole.
    platform::DeviceClock::Advance(platform::TimeSpan::FromSeconds(1));
    const std::string misfit =
        "{\"eventCycles\":[{\"eventId\":\"win_streak\",\"joined\":\"yes\",\"currentCycleStartTicks\":-5,"
        "\"currentCycleEndTicks\":99999999999999999,\"activeScheduleVersion\":1,\"firstJoinTicks\":0}]}";
    Store().SetString(EventIndexStorage::Key, misfit);
    EventIndexStorage::Load();
    EXPECT_EQ(Stored(std::string(EventIndexStorage::CorruptKeyPrefix) + std::to_string(kNowUnix + 1)),
              misfit);
    ASSERT_EQ(EventIndexStorage::Snapshot().eventCycles.size(), 1u);
    // Ticks no date-time can hold read as no window instead of throwing.
    platform::ScopedLogCapture log;
    EXPECT_FALSE(Read("win_streak").found);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "ticks out of range"));
}

// The index belongs to the engine's store: a new engine with another store starts from its own.
TEST_F(EventIndexStorageTest, TheIndexDoesNotOutliveItsEngine) {
    EventIndexStorage::EnsureJoined("swamp_quest");
    StartEngine();
    EXPECT_FALSE(EventIndexStorage::HasJoined("swamp_quest"));
}

}  // namespace
