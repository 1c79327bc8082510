/*
 * Drives the rollback runtime adapter against the event service, the event index and the device
 * store, and checks what each holds afterwards. Windows travel as identities made of UTC start
 * ticks, UTC end ticks and a schedule version. The device zone is +07:00 until a test changes it,
 * so 08:00 local appears as 01:00 UTC in the expected values. The target window and the
 * just-started flag depend on an EventCycleManager, which a test creates with MakeManager only
 * after it has checked the behaviour without one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RollbackTestSupport.h"
#include "events/CycleSchedule.h"
#include "events/EventCycleConfigSO.h"
#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/rollback/EventCycleRollbackRuntimeAdapter.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"
#include "platform/store/DeviceStore.h"

namespace {

using namespace rollback_test;

struct CounterPayload {
    int count = 0;
};
// Maps the field by its name, which is why the text {"count":7} can later be parsed into a payload
// with count 7.
PLATFORM_RECORD(CounterPayload, count)

const std::string kId = "win_streak";

class RuntimeAdapterTest : public ::testing::Test, public RollbackEngineTest {
  protected:
    // The cycle manager as the boot makes it, with "win_streak" continuous weekly from Monday 08:00
    // device time.
    EventCycleManager* MakeManager() {
        auto* database = platform::ScriptableObject::CreateInstance<EventCycleDatabaseSO>();
        auto config = std::make_shared<EventCycleConfigSO>();
        config->eventId = kId;
        auto schedule = std::make_shared<ContinuousIntervalAtWeekdaySchedule>();
        schedule->startDay = platform::DayOfWeek::Monday;
        schedule->startHour = 8;
        config->schedule = schedule;
        // Must equal the default version in Week(), because the target window takes its version
        // from this configuration.
        config->scheduleVersion = 3;
        database->events.push_back(config);
        auto* object = platform::GameObject::Create("EventCycleManager");
        // The object stays inactive until the database is assigned, so code that runs on
        // activation already finds it. Activating first would start the manager with no
        // configuration.
        object->SetActive(false);
        auto* manager = object->AddComponent<EventCycleManager>();
        manager->database = database;
        object->SetActive(true);
        return manager;
    }
    // 08:00 minus the seven-hour offset gives hour 1 in both calls. Start, end and default version
    // describe the same cycle as the schedule in MakeManager, so the two must change together.
    static EventCycleRollbackCycleIdentity Week(int version = 3) {
        // Monday 2026-03-02 08:00 at +07:00 for one week.
        return {Utc(2026, 3, 2, 1).Ticks(), Utc(2026, 3, 9, 1).Ticks(), version};
    }
    platform::DeviceStore& Store() { return *platform::Engine::CurrentStore(); }

    EventCycleRollbackRuntimeAdapter adapter;
};

TEST_F(RuntimeAdapterTest, EveryOperationButSavePrefsRejectsABlankEventId) {
    EventCycleRollbackCycleIdentity identity;
    std::string text;
    // Wrapping the calls in one signature lets a single loop check them all. Return values are
    // ignored since only the exception matters, and the index in a failure message is the position
    // in this list.
    const std::vector<std::function<void(const std::string&)>> operations = {
        [&](const std::string& id) { adapter.TryGetCurrentWindow(id, identity); },
        [&](const std::string& id) { adapter.TryReadRawPayload(id, text); },
        [&](const std::string& id) { adapter.TryGetTargetWindow(id, DateTime::UtcNow(), identity); },
        [&](const std::string& id) { adapter.SetWindow(id, Week()); },
        [&](const std::string& id) { adapter.WriteRawPayload(id, "{}"); },
        [&](const std::string& id) { adapter.ResetPayload(id); },
        [&](const std::string& id) { adapter.ResetPayloadCache(id); },
        [&](const std::string& id) { adapter.MarkCycleJustStarted(id); },
    };
    for (size_t i = 0; i < operations.size(); ++i) {
        // Three spaces are tried as well as the empty id, because a check for emptiness alone
        // would let them through.
        for (const std::string id : {"", "   "}) {
            try {
                operations[i](id);
                ADD_FAILURE() << "operation " << i << " accepted \"" << id << "\"";
            } catch (const platform::ArgumentException& e) {
                // The message has to hold both the reason and the parameter name, so a caller can
                // tell which argument was refused.
                EXPECT_NE(std::string(e.what()).find("Event ID cannot be null, empty, or whitespace."),
                          std::string::npos);
                EXPECT_NE(std::string(e.what()).find("eventId"), std::string::npos);
            }
        }
    }
    EXPECT_NO_THROW(adapter.SavePrefs());
    // Checked once after the whole loop: had SetWindow stored its window before looking at the id,
    // an entry would show up here.
    EXPECT_TRUE(EventIndexStorage::Snapshot().eventCycles.empty()) << "a rejected id writes nothing";
}

TEST_F(RuntimeAdapterTest, SetWindowStoresTheInstantAndReadsBackTheSameIdentity) {
    adapter.SetWindow(kId, Week());
    EventIndexStorage::Forget();  // what a restart reads
    EventCycleRollbackCycleIdentity read;
    ASSERT_TRUE(adapter.TryGetCurrentWindow(kId, read));
    EXPECT_EQ(read, Week());

    // The same instant read in another zone is the same identity: the index keeps UTC ticks.
    platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(-5)));
    // Going from +07:00 to -05:00 moves the local form of the start from Monday 08:00 to Sunday
    // 20:00. An index that kept local times would now give different ticks.
    ASSERT_TRUE(adapter.TryGetCurrentWindow(kId, read));
    EXPECT_EQ(read, Week());
}

TEST_F(RuntimeAdapterTest, StoredWindowsThatAreNotValidReadAsNone) {
    struct Case {
        const char* name;
        DateTime start, end;
        int32_t version;
    };
    const std::vector<Case> cases = {
        {"schedule version 0", Utc(2026, 3, 2, 1), Utc(2026, 3, 9, 1), 0},
        {"negative version", Utc(2026, 3, 2, 1), Utc(2026, 3, 9, 1), -2},
    };
    for (const Case& c : cases) {
        // Goes straight to the event service, since the version has to reach the index without
        // passing the adapter's own SetWindow. The dates are good in both cases, so the version
        // alone makes the window invalid.
        EventService::SetCycleWindow(kId, c.start, c.end, c.version);
        // Starts out filled with a valid identity, so the test also shows that a failed read
        // resets the output instead of leaving old values in it.
        EventCycleRollbackCycleIdentity read = Week();
        EXPECT_FALSE(adapter.TryGetCurrentWindow(kId, read)) << c.name;
        EXPECT_EQ(read, EventCycleRollbackCycleIdentity{}) << c.name;
    }
    EventCycleRollbackCycleIdentity read = Week();
    EXPECT_FALSE(adapter.TryGetCurrentWindow("never_joined", read));
    EXPECT_EQ(read, EventCycleRollbackCycleIdentity{});
}

TEST_F(RuntimeAdapterTest, TheLastTickOfTheCalendarHasNoLocalFormEastOfUtc) {
    const int64_t last = DateTime::MaxTicks;
    const int64_t hour = TimeSpan::TicksPerHour;
    struct Case {
        const char* name;
        int64_t ticks;
        TimeSpan offset;
        bool storable;
    };
    // An instant is storable only if ticks plus offset stay within the calendar. The last tick
    // plus 7 hours overflows, while 7 hours earlier lands exactly on the last tick and fits. At
    // the other end, hour 4 minus 5 hours falls before the first tick. One tick past the end fails
    // even with no offset.
    const std::vector<Case> cases = {
        {"last tick, UTC", last, TimeSpan::Zero(), true},
        {"last tick, +07:00", last, TimeSpan::FromHours(7), false},
        {"seven hours before the end, +07:00", last - 7 * hour, TimeSpan::FromHours(7), true},
        {"last tick, -05:00", last, TimeSpan::FromHours(-5), true},
        {"first hours, -05:00", 4 * hour, TimeSpan::FromHours(-5), false},
        {"past the calendar", last + 1, TimeSpan::Zero(), false},
    };
    for (const Case& c : cases) {
        DateTime storage(1, DateTimeKind::Utc);
        EXPECT_EQ(EventCycleRollbackRuntimeAdapter::TryCreateStorageDateTime(
                      c.ticks, platform::TimeZoneInfo::CreateFixed(c.offset), storage),
                  c.storable)
            << c.name;
        // Success must hand back the same ticks marked as UTC, not the shifted local value that
        // was used for the check. The output is not examined after a refusal.
        if (c.storable) {
            EXPECT_EQ(storage.Ticks(), c.ticks) << c.name;
            EXPECT_EQ(storage.Kind(), DateTimeKind::Utc) << c.name;
        }
    }
    DateTime storage;
    // A missing zone is a caller error and throws, whereas an instant that does not fit returns
    // false.
    EXPECT_THROW(EventCycleRollbackRuntimeAdapter::TryCreateStorageDateTime(last, nullptr, storage),
                 platform::ArgumentNullException);

    // The device zone is +07:00: a window ending at the last tick cannot be stored.
    const EventCycleRollbackCycleIdentity toTheEnd{last - 7 * TimeSpan::TicksPerDay, last, 1};
    // Confirms that the identity itself is valid, so the exception below can only be about the
    // missing local form.
    ASSERT_TRUE(toTheEnd.IsValid());
    try {
        adapter.SetWindow(kId, toTheEnd);
        ADD_FAILURE() << "stored a window without a local form";
    } catch (const platform::ArgumentException& e) {
        EXPECT_NE(std::string(e.what()).find("cannot round-trip through the local DateTime representation"),
                  std::string::npos);
        EXPECT_NE(std::string(e.what()).find("identity"), std::string::npos);
    }
    // The start, seven days earlier, would fit on its own. The window is still refused as a whole,
    // with no half-written entry.
    EventCycleRollbackCycleIdentity read;
    EXPECT_FALSE(adapter.TryGetCurrentWindow(kId, read)) << "nothing was written";

    // Here the start, 5, lies after the end, 4, so the identity is invalid whatever the zone.
    EXPECT_THROW(adapter.SetWindow(kId, EventCycleRollbackCycleIdentity{5, 4, 1}),
                 platform::ArgumentException);
}

TEST_F(RuntimeAdapterTest, TargetWindowIsTheConfiguredCycleAsAnIdentity) {
    EventCycleRollbackCycleIdentity target = Week();
    EXPECT_FALSE(adapter.TryGetTargetWindow(kId, DateTime::Now(), target)) << "no cycle manager yet";
    EXPECT_EQ(target, EventCycleRollbackCycleIdentity{});

    MakeManager();
    // Thursday 2026-03-05 10:00 local lies in the week from Monday 03-02 08:00 local.
    ASSERT_TRUE(adapter.TryGetTargetWindow(kId, DateTime(2026, 3, 5, 10, 0, 0, DateTimeKind::Local), target));
    EXPECT_EQ(target, Week(3));
    // A manager alone is not enough: an id absent from its database also has no target window.
    EXPECT_FALSE(adapter.TryGetTargetWindow("not_configured", DateTime::Now(), target));

    // At the end of the calendar the week runs to the calendar's last moment.
    ASSERT_TRUE(adapter.TryGetTargetWindow(kId, DateTime(9999, 12, 30, 12, 0, 0, DateTimeKind::Local), target));
    // Monday 9999-12-27 08:00 local starts the last week. The next Monday would fall in year
    // 10000, so the end is cut to the last local tick, which in UTC is seven hours before the last
    // tick and therefore still storable.
    EXPECT_EQ(target.startUtcTicks, Utc(9999, 12, 27, 1).Ticks());
    EXPECT_EQ(target.endUtcTicks, DateTime(DateTime::MaxTicks, DateTimeKind::Local).ToUniversalTime().Ticks());
}

TEST_F(RuntimeAdapterTest, PayloadTextIsWrittenVerbatimAndTheCacheDroppedOnlyWhenAsked) {
    // Puts an object with count 1 in the cache, so that the cached object and the stored text can
    // be told apart once the raw write changes only the text.
    EventService::SavePayload(kId, std::make_shared<CounterPayload>(CounterPayload{1}));
    const std::string restored = R"({"count":7})";
    adapter.WriteRawPayload(kId, restored);

    std::string read;
    ASSERT_TRUE(adapter.TryReadRawPayload(kId, read));
    EXPECT_EQ(read, restored);
    EXPECT_EQ(EventService::FindPayload<CounterPayload>(kId)->count, 1)
        << "the cached object is kept until dropped";
    adapter.ResetPayloadCache(kId);
    EXPECT_EQ(EventService::FindPayload<CounterPayload>(kId)->count, 7)
        << "the next read parses the stored text";

    // Clears the stored text and the cached object together: FindPayload returns null below
    // without another ResetPayloadCache.
    adapter.ResetPayload(kId);
    EXPECT_FALSE(Store().HasKey(EventCycleRollbackRuntimeAdapter::PayloadKey(kId)));
    EXPECT_FALSE(adapter.TryReadRawPayload(kId, read));
    EXPECT_EQ(EventService::FindPayload<CounterPayload>(kId), nullptr);

    Store().SetString("event_" + kId, "");
    // A leftover value here would show if the failed read did not clear its output.
    read = "stale";
    EXPECT_FALSE(adapter.TryReadRawPayload(kId, read)) << "an empty stored text is no payload";
    EXPECT_TRUE(read.empty());
    // Writing an empty text is refused because it would read back as no payload. Removing a
    // payload is the job of ResetPayload.
    EXPECT_THROW(adapter.WriteRawPayload(kId, ""), platform::ArgumentException);
}

TEST_F(RuntimeAdapterTest, MarkCycleJustStartedRaisesTheFlagOnlyWhenTheManagerExists) {
    EXPECT_NO_THROW(adapter.MarkCycleJustStarted(kId));
    // Created only after the first call, so a flag that had been queued for a later manager would
    // show up in the next check.
    EventCycleManager* manager = MakeManager();
    EXPECT_FALSE(manager->HasJustStartedFlag(kId)) << "the earlier call left nothing behind";
    adapter.MarkCycleJustStarted(kId);
    EXPECT_TRUE(manager->HasJustStartedFlag(kId));
}

}  // namespace
