/*
 * Drives remote JSON lifecycles through the whole path: a value in the default table or the device
 * store, one UpdateEventCycleFromServer call that parses it, then look-ups through
 * EventCycleManager. Parsed cycles sit in static tables, and the look-ups also depend on the
 * process-wide device clock and local zone, so the fixture puts all three back between tests.
 * Order matters inside a test: the zone is set before the clock, the clock before the update, and
 * nothing can be looked up until the update has run. Two JSON forms are covered: a flat one with a
 * single start and end, and a repeatable one with an array of cycles.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "events/EventCycleManager.h"
#include "events/EventCycleRemoteLifecycles.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "time/Printers.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::LogType;
using platform::TimeSpan;

// Marks a literal as a UTC instant. Literals without it in these tests are local readings, or the
// default value of a failed look-up.
constexpr DateTimeKind U = DateTimeKind::Utc;

// A STRING row of the default table holding `json`.
std::string Row(const std::string& key, const std::string& json) {
    // The JSON travels as a string inside another JSON document, so its quotes and backslashes
    // need a backslash each: {"a":1} becomes {\"a\":1}. Other characters, control characters
    // included, are copied as they are.
    std::string escaped;
    for (char c : json) {
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return R"({"VariableName": ")" + key + R"(", "Type": 2, "DefaultValue": ")" + escaped + R"("})";
}

// Builds one row for each known lifecycle key, joined by commas without the enclosing brackets.
// Only thanksgiving_lifecycle gets the given value; the other keys get an empty default.
std::string AllRows(const std::string& thanksgiving) {
    std::string rows;
    for (const char* key : EventCycleRemoteLifecycles::LifecycleRemoteKeys) {
        if (!rows.empty()) rows += ",";
        rows += Row(key, std::string(key) == "thanksgiving_lifecycle" ? thanksgiving : "");
    }
    return rows;
}

// Shared ground for the tests on remote lifecycles. Members are destroyed in reverse order of
// declaration, so the engine goes before the two temporary directories it was started on.
class RemoteLifecyclesTest : public ::testing::Test {
  protected:
    // The parsed tables are static and outlive a test, so an entry left by an earlier test would
    // make a HasGetRemoteData check pass wrongly.
    void SetUp() override { EventCycleRemoteLifecycles::ResetRemoteLifecycles(); }
    void TearDown() override {
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        // The clock and the zone are global too; left set, they would shift the dates of whichever
        // test runs next in this process.
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    // Replaces the engine with one whose default table holds these rows. It parses no lifecycle: a
    // test still has to call UpdateEventCycleFromServer.
    void Start(const std::string& rows) {
        engine = test::EngineWithTable(data.path(), resources.path(), rows);
    }
    // The device wall clock at a local reading of the current zone.
    static void SetLocalNow(DateTime local) { platform::DeviceClock::SetUtcNow(local.ToUniversalTime()); }
    // Converts with the zone in force at the time of the call, so expected values must be computed
    // after the test has set its zone.
    static DateTime LocalOfUtc(DateTime utc) { return utc.ToLocalTime(); }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture logs;
};

// One flat-form window: the zone as whole hours from UTC, the configured month-day strings, the
// local time at which they are parsed, and the window expected back.
struct SingleCase {
    const char* name;
    int zoneHours;
    const char* start;
    const char* end;
    DateTime now;       // local reading
    DateTime startUtc;  // expected instants
    DateTime endUtc;
};

// Joins the fixture with the parameter interface, so each case gets fresh tables, directories and
// engine.
class SingleFormWindows : public RemoteLifecyclesTest, public ::testing::WithParamInterface<SingleCase> {};

// The strings carry no year, so it comes from the clock. An ordinary window runs from 00:00:00 UTC
// on the first day to 23:59:59 UTC on the last. One that wraps the year ends at 00:00 UTC instead:
// 01-05 23:59:59 UTC reads January 6 at +7 and January 5 at -5, and those are the two expected end
// days. On January 3, 2025 the running window is the one begun on December 20, 2024. Spaces around
// the numbers and a third dash-separated part are tolerated.
TEST_P(SingleFormWindows, ParsesInTheYearOfTheEventClock) {
    const SingleCase& c = GetParam();
    // The zone has to be in place first, because the next call converts the local reading with it:
    // noon at +7 is stored as 05:00 UTC.
    platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(c.zoneHours)));
    SetLocalNow(c.now);
    Start(AllRows(std::string(R"({"eventId":"thanks_giving","startEventTime":")") + c.start +
                  R"(","endEventTime":")" + c.end + R"("})"));
    EventCycleRemoteLifecycles::UpdateEventCycleFromServer();

    ASSERT_TRUE(EventCycleManager::HasGetRemoteDataThanksGiving());
    DateTime start, end;
    ASSERT_TRUE(EventCycleManager::FindCycleRemote("thanks_giving", start, end));
    // Look-ups answer in local time, so the expected instants are converted with the same zone
    // before comparing; the kind is checked separately below.
    EXPECT_EQ(start, LocalOfUtc(c.startUtc));
    EXPECT_EQ(end, LocalOfUtc(c.endUtc));
    EXPECT_EQ(start.Kind(), DateTimeKind::Local);
    EXPECT_TRUE(logs->Contains("Success parse singleData event cycle: thanks_giving"));
}

// A year-end window ends by the local end's day: east of UTC a day after the configured last
// day, west of UTC on it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SingleFormWindows,
    ::testing::Values(
        SingleCase{"november_east", 7, "11-20", "11-30", DateTime(2025, 6, 1, 12, 0, 0),
                   DateTime(2025, 11, 20, 0, 0, 0, U), DateTime(2025, 11, 30, 23, 59, 59, U)},
        SingleCase{"november_west", -5, " 11 - 20 ", "11-30-extra", DateTime(2025, 6, 1, 12, 0, 0),
                   DateTime(2025, 11, 20, 0, 0, 0, U), DateTime(2025, 11, 30, 23, 59, 59, U)},
        SingleCase{"year_end_east", 7, "12-20", "01-05", DateTime(2025, 3, 10, 12, 0, 0),
                   DateTime(2025, 12, 20, 0, 0, 0, U), DateTime(2026, 1, 6, 0, 0, 0, U)},
        SingleCase{"year_end_west", -5, "12-20", "1-5", DateTime(2025, 3, 10, 12, 0, 0),
                   DateTime(2025, 12, 20, 0, 0, 0, U), DateTime(2026, 1, 5, 0, 0, 0, U)},
        SingleCase{"year_end_began_last_year_east", 7, "12-20", "01-05", DateTime(2025, 1, 3, 12, 0, 0),
                   DateTime(2024, 12, 20, 0, 0, 0, U), DateTime(2025, 1, 6, 0, 0, 0, U)},
        SingleCase{"year_end_began_last_year_west", -5, "12-20", "01-05", DateTime(2025, 1, 3, 12, 0, 0),
                   DateTime(2024, 12, 20, 0, 0, 0, U), DateTime(2025, 1, 5, 0, 0, 0, U)},
        // The calendar's last year has no next one: its own year-end window lasts to the
        // calendar's end, and the one begun the year before is found as always.
        SingleCase{"year_end_in_the_calendars_last_year", 7, "12-20", "01-05",
                   DateTime(9999, 12, 25, 12, 0, 0), DateTime(9999, 12, 20, 0, 0, 0, U),
                   DateTime(DateTime::MaxTicks, U)},
        SingleCase{"year_end_begun_before_the_calendars_last_year", 7, "12-20", "01-05",
                   DateTime(9999, 1, 3, 12, 0, 0), DateTime(9998, 12, 20, 0, 0, 0, U),
                   DateTime(9999, 1, 6, 0, 0, 0, U)}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused value must not wipe what an earlier update parsed. The list covers a day that does not
// exist, a missing id, a month without a day, a month that is not a number, JSON of the wrong
// shape, text that is not JSON, and an empty value.
TEST_F(RemoteLifecyclesTest, BadValueLogsTheKeyAndKeepsTheEarlierEntry) {
    SetLocalNow(DateTime(2025, 6, 1, 12, 0, 0));
    Start(AllRows(R"({"eventId":"thanks_giving","startEventTime":"11-20","endEventTime":"11-30"})"));
    EventCycleRemoteLifecycles::UpdateEventCycleFromServer();
    DateTime start, end;
    ASSERT_TRUE(EventCycleManager::FindCycleRemote("thanks_giving", start, end));

    // A later fetch stored values that do not parse: each is refused with the key named.
    for (const char* bad : {R"({"eventId":"thanks_giving","startEventTime":"02-30","endEventTime":"03-02"})",
                            R"({"startEventTime":"11-01","endEventTime":"11-02"})",  // no eventId
                            R"({"eventId":"thanks_giving","startEventTime":"11","endEventTime":"11-02"})",
                            R"({"eventId":"thanks_giving","startEventTime":"a-1","endEventTime":"11-02"})",
                            R"(["not an object"])", "not json", ""}) {
        SCOPED_TRACE(bad);
        // Without this, the error logged for the previous bad value would satisfy the check for
        // the current one.
        logs->Clear();
        // The default row still holds the good window; the stored value is read in its place,
        // which is why the update below reports an error.
        engine->Store()->SetString("thanksgiving_lifecycle", bad);
        EventCycleRemoteLifecycles::UpdateEventCycleFromServer();
        EXPECT_TRUE(logs->Contains(LogType::Error, "Error parse singleData: thanksgiving_lifecycle"));
        DateTime again, againEnd;
        ASSERT_TRUE(EventCycleManager::FindCycleRemote("thanks_giving", again, againEnd));
        EXPECT_EQ(again, start);
        EXPECT_EQ(againEnd, end);
    }
}

// Having values in the table and the store is not enough: neither starting the engine nor writing
// to the store fills the lifecycle tables. Only the update does, for both JSON forms.
TEST_F(RemoteLifecyclesTest, NothingIsKnownBeforeTheFirstNotification) {
    SetLocalNow(DateTime(2025, 6, 1, 12, 0, 0));
    Start(AllRows(R"({"eventId":"thanks_giving","startEventTime":"11-20","endEventTime":"11-30"})"));
    engine->Store()->SetString(
        "summer_offer1_lifecycle",
        R"({"eventId":"summer_offer1","cycles":[{"startEventTime":"06-01","endEventTime":"06-14"}]})");
    DateTime start, end;
    EXPECT_FALSE(EventCycleManager::HasGetRemoteDataThanksGiving());
    EXPECT_FALSE(EventCycleManager::HasGetRemoteDataSummerOffer1());
    EXPECT_FALSE(EventCycleManager::FindCycleRemote("thanks_giving", start, end));
    EXPECT_EQ(start, DateTime());
    EventCycleRemoteLifecycles::UpdateEventCycleFromServer();
    EXPECT_TRUE(EventCycleManager::HasGetRemoteDataThanksGiving());
    EXPECT_TRUE(EventCycleManager::HasGetRemoteDataSummerOffer1());
    // Tables are keyed by the JSON id: nothing named "halloween_iap" arrived.
    EXPECT_FALSE(EventCycleManager::HasGetRemoteDataHalloweenIap());
}

// The shipped defaults parse without a single error, and fill every lifecycle they name.
TEST_F(RemoteLifecyclesTest, ShippedDefaultsParse) {
    SetLocalNow(DateTime(2026, 3, 1, 10, 0, 0));
    platform::EngineOptions options;
    // The data directory is a fresh temporary one, so no stored value can hide a shipped default.
    // The engine is built here directly because Start would supply a table of test rows instead.
    options.dataDir = data.path();
    options.resourceDir = TANGLORY_RESOURCE_DIR;
    engine = std::make_unique<platform::Engine>(options);
    EventCycleRemoteLifecycles::UpdateEventCycleFromServer();
    EXPECT_EQ(logs->Count(LogType::Error), 0);
    EXPECT_TRUE(EventCycleManager::HasGetRemoteDataUmbrella());
    EXPECT_TRUE(EventCycleManager::HasGetRemoteDataAnniversary());
    EXPECT_TRUE(EventCycleManager::HasGetRemoteDataSummerOffer1());
    EXPECT_TRUE(EventCycleManager::HasGetRemoteDataSummerOffer2());
    EXPECT_TRUE(EventCycleManager::HasGetRemoteDataAnniversary1Plus2());
    EXPECT_TRUE(EventCycleManager::HasGetRemoteDataThanksGiving());
    EXPECT_TRUE(EventCycleManager::HasGetRemoteDataHalloweenIap());
    EXPECT_TRUE(EventCycleManager::HasGetRemoteDataHalloween());
}

// Starts each test with summer_offer1 already parsed from two cycles, August at array position 0
// and June at position 1, in a zone five hours behind UTC.
class RepeatableFormTest : public RemoteLifecyclesTest {
  protected:
    void SetUp() override {
        // Clears the static tables before this fixture fills them; run later, it would erase the
        // cycles parsed below.
        RemoteLifecyclesTest::SetUp();
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(-5)));
        SetLocalNow(DateTime(2026, 6, 1, 0, 0, 0));
        Start(AllRows(""));
        // Cycles out of order: the look-ups sort by start, the index walks the array.
        engine->Store()->SetString(
            "summer_offer1_lifecycle",
            R"({"eventId":"summer_offer1","cycles":[{"startEventTime":"08-01","endEventTime":"08-10"},)"
            R"({"startEventTime":"06-10","endEventTime":"06-20"}]})");
        EventCycleRemoteLifecycles::UpdateEventCycleFromServer();
    }
    // Takes a UTC date and time in 2026 and returns its local reading. At -5, Local(6, 10) is June
    // 9, 19:00, the moment the June cycle starts.
    static DateTime Local(int m, int d, int h = 0, int min = 0, int s = 0) {
        return DateTime(2026, m, d, h, min, s, U).ToLocalTime();
    }
};

// The look-up answers with the first cycle by start time that has not ended, so June 1 gives the
// June cycle although August comes first in the array. At exactly August 10, 23:59:59 UTC the last
// cycle is over and nothing is left.
TEST_F(RepeatableFormTest, FindsTheRunningOrComingCycle) {
    struct Case {
        DateTime now;  // UTC instant
        bool found;
        DateTime start;
        DateTime end;
    };
    const std::vector<Case> cases = {
        {DateTime(2026, 6, 1, 0, 0, 0, U), true, Local(6, 10), Local(6, 20, 23, 59, 59)},  // before both
        {DateTime(2026, 6, 15, 0, 0, 0, U), true, Local(6, 10),
         Local(6, 20, 23, 59, 59)},                                                       // inside the first
        {DateTime(2026, 7, 1, 0, 0, 0, U), true, Local(8, 1), Local(8, 10, 23, 59, 59)},  // between them
        {DateTime(2026, 8, 10, 23, 59, 59, U), false, DateTime(), DateTime()},            // end is exclusive
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.ToString("o"));
        platform::DeviceClock::SetUtcNow(c.now);
        DateTime start, end;
        EXPECT_EQ(EventCycleManager::FindCycleRemote("summer_offer1", start, end), c.found);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}

TEST_F(RepeatableFormTest, NextStartAndIndex) {
    DateTime next;
    // The search is strictly after the given time: asked from the June start itself, it skips June
    // and returns August 1.
    EXPECT_TRUE(EventCycleManager::FindNextCycleStartRemote("summer_offer1", Local(6, 10), next));
    EXPECT_EQ(next, Local(8, 1));
    EXPECT_FALSE(EventCycleManager::FindNextCycleStartRemote("summer_offer1", Local(8, 1), next));
    // next held August 1 from the call before, so this shows that a failed search resets its
    // output to the default value.
    EXPECT_EQ(next, DateTime());
    EXPECT_FALSE(EventCycleManager::FindNextCycleStartRemote("summer_offer2", Local(1, 1), next));

    struct Case {
        DateTime at;
        bool found;
        int32_t index;
    };
    // The index is the position in the JSON array, not the order in time: August is 0 and June is
    // 1. Here the end second counts as inside, unlike in FindCycleRemote, where the cycle is
    // already over at that second.
    const std::vector<Case> cases = {
        {DateTime(2026, 8, 10, 23, 59, 59, U), true, 0},  // the end second still matches
        {DateTime(2026, 8, 1, 0, 0, 0, U), true, 0},
        {DateTime(2026, 6, 15, 0, 0, 0, U), true, 1},
        {DateTime(2026, 8, 11, 0, 0, 0, U), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.ToString("o"));
        // Starts at a value no case expects, so the last case proves that a miss writes 0 and does
        // not merely leave the variable alone.
        int32_t index = 7;
        EXPECT_EQ(
            EventCycleManager::FindIndexOfLifeCycleEvent("summer_offer1", c.at.ToUnixTimeSeconds(), index),
            c.found);
        EXPECT_EQ(index, c.index);
    }
}

TEST_F(RepeatableFormTest, RepeatableWithoutIdIsRefused) {
    // SetUp has already run one update; its log lines must not count for this one.
    logs->Clear();
    engine->Store()->SetString("summer_offer2_lifecycle",
                               R"({"cycles":[{"startEventTime":"06-10","endEventTime":"06-20"}]})");
    EventCycleRemoteLifecycles::UpdateEventCycleFromServer();
    EXPECT_TRUE(logs->Contains(LogType::Error, "Error parse data: summer_offer2_lifecycle"));
    // The refused value must not leave an entry under an empty id either, and summer_offer1 has to
    // stay known after the same update.
    EXPECT_EQ(EventCycleRemoteLifecycles::repeatableEventCycle.count(""), 0u);
    EXPECT_TRUE(EventCycleManager::HasGetRemoteDataSummerOffer1());
}

}  // namespace
