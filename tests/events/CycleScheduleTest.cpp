/*
 * Checks the schedules that turn a moment into a cycle window: the start at or before now, that
 * window's end and the next start. A table of cases runs several kinds at UTC+7 and UTC-5, where
 * local and UTC dates can differ, and at the calendar's end. Further tests cover the static remote
 * tables that override a seasonal window, and the card treasure starts, first as a list computed
 * from two season dates, then through the engine and the boot wiring. The zone and the remote
 * tables are shared by the whole process, so they are put back after use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "events/CycleSchedule.h"
#include "events/EventCycleRemoteLifecycles.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/time/TimeZoneInfo.h"
#include "support/TempDir.h"
#include "time/Printers.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DayOfWeek;
using platform::TimeSpan;

constexpr DateTimeKind L = DateTimeKind::Local;
constexpr DateTimeKind U = DateTimeKind::Utc;

std::shared_ptr<CycleSchedule> Weekly(int32_t hours, bool utc = false) {
    auto s = std::make_shared<WeeklyAtSchedule>();
    s->startDay = DayOfWeek::Monday;
    s->startHour = 8;
    s->durationHours = hours;
    s->useUTC = utc;
    return s;
}
// Sets nothing, so the rows that use it also pin the schedule's defaults: Monday, 08:00.
std::shared_ptr<CycleSchedule> Continuous() {
    return std::make_shared<ContinuousIntervalAtWeekdaySchedule>();
}
std::shared_ptr<CycleSchedule> Monthly(bool utc) {
    auto s = std::make_shared<MonthlyFirstDayAtSchedule>();
    s->useUtcTime = utc;
    return s;
}
// The window is given in epoch seconds and spans 11 days. The injected id is the key under which
// the remote tables are searched, so it has to match the key a test fills in.
std::shared_ptr<CycleSchedule> Seasonal() {
    auto s = std::make_shared<SeasonalSchedule>();
    s->eventStartTime = 1795132800;  // 2026-11-20 00:00 UTC
    s->eventEndTime = 1796083200;    // 2026-12-01 00:00 UTC
    s->InjectEventId("thanks_giving");
    return s;
}

// Consecutive starts lie 28 days apart and touch: the season from 26 October ends on 23 November,
// where the next begins.
std::shared_ptr<CycleSchedule> FourWeeks() {
    auto s = std::make_shared<FixedPeriodSchedule>();
    s->anchorTime = 1792972800;  // Monday 2026-10-26 00:00 UTC
    s->periodDays = 28;
    return s;
}

// 2026-03-02 is a Monday.
struct WindowCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores, and
    // must be unique among the rows of one zone.
    const char* name;
    // A factory rather than a schedule: the test builds a new one after its zone is in force.
    std::function<std::shared_ptr<CycleSchedule>()> make;
    int zoneHours;
    DateTime now;
    DateTime start;  // compared by ticks and kind
    DateTime end;
    DateTime next;
};

class CycleScheduleWindows : public ::testing::TestWithParam<WindowCase> {
  protected:
    void TearDown() override { platform::TimeZoneInfo::SetLocal(nullptr); }
};

TEST_P(CycleScheduleWindows, AnswersTheWindowAroundNow) {
    // The end and the next start are asked of the snapped start, not of now, so a wrong snap
    // usually shows in all three answers. The kind is checked separately, and for the start only.
    const WindowCase& c = GetParam();
    platform::ScopedLocalTimeZone zone(TimeSpan::FromHours(c.zoneHours));
    auto schedule = c.make();
    const DateTime start = schedule->SnapStartAtOrBefore(c.now);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(start.Kind(), c.start.Kind());
    EXPECT_EQ(schedule->GetCycleEnd(start), c.end);
    EXPECT_EQ(schedule->GetNextCycleStart(start), c.next);
}

// Local readings that hold in either zone run in both; UTC-based kinds get their own rows.
std::vector<WindowCase> WindowCases() {
    std::vector<WindowCase> cases;
    for (int zone : {7, -5}) {
        // Six rows run in two zones, giving twelve cases. They pin that a start belongs to its own
        // window: Monday 07:59 still answers 23 February, 08:00 answers 2 March. In the 48-hour
        // row now is an hour past the end, and the snap still answers that Monday: it finds the
        // latest start and does not ask whether the window is open.
        const std::vector<WindowCase> local = {
            {"weekly_one_minute_before_start_takes_previous_week", [] { return Weekly(168); }, zone,
             DateTime(2026, 3, 2, 7, 59, 0, L), DateTime(2026, 2, 23, 8, 0, 0, L),
             DateTime(2026, 3, 2, 8, 0, 0, L), DateTime(2026, 3, 2, 8, 0, 0, L)},
            {"weekly_at_start_exactly", [] { return Weekly(168); }, zone, DateTime(2026, 3, 2, 8, 0, 0, L),
             DateTime(2026, 3, 2, 8, 0, 0, L), DateTime(2026, 3, 9, 8, 0, 0, L),
             DateTime(2026, 3, 9, 8, 0, 0, L)},
            {"weekly_48_hours_leaves_a_gap", [] { return Weekly(48); }, zone,
             DateTime(2026, 3, 4, 9, 0, 0, L), DateTime(2026, 3, 2, 8, 0, 0, L),
             DateTime(2026, 3, 4, 8, 0, 0, L), DateTime(2026, 3, 9, 8, 0, 0, L)},
            {"continuous_sunday_night_next_is_end", Continuous, zone, DateTime(2026, 3, 8, 23, 0, 0, L),
             DateTime(2026, 3, 2, 8, 0, 0, L), DateTime(2026, 3, 9, 8, 0, 0, L),
             DateTime(2026, 3, 9, 8, 0, 0, L)},
            {"monthly_last_evening_of_january", [] { return Monthly(false); }, zone,
             DateTime(2026, 1, 31, 23, 0, 0, L), DateTime(2026, 1, 1, 0, 0, 0, L),
             DateTime(2026, 2, 1, 0, 0, 0, L), DateTime(2026, 2, 1, 0, 0, 0, L)},
            {"monthly_february_ends_first_of_march", [] { return Monthly(false); }, zone,
             DateTime(2026, 2, 1, 0, 0, 0, L), DateTime(2026, 2, 1, 0, 0, 0, L),
             DateTime(2026, 3, 1, 0, 0, 0, L), DateTime(2026, 3, 1, 0, 0, 0, L)},
        };
        for (auto c : local) cases.push_back(c);
    }
    // Weekly in UTC: Monday 08:00 UTC is 15:00 local at +7 and 03:00 local at -5.
    cases.push_back({"weekly_utc_east", [] { return Weekly(168, true); }, 7,
                     DateTime(2026, 3, 2, 16, 0, 0, L), DateTime(2026, 3, 2, 15, 0, 0, L),
                     DateTime(2026, 3, 9, 15, 0, 0, L), DateTime(2026, 3, 9, 15, 0, 0, L)});
    // 14:00 at +7 is 07:00 UTC, an hour short of the start, so the window is the one that began a
    // week earlier, although the local clock is already past 08:00.
    cases.push_back({"weekly_utc_east_before_the_utc_hour", [] { return Weekly(168, true); }, 7,
                     DateTime(2026, 3, 2, 14, 0, 0, L), DateTime(2026, 2, 23, 15, 0, 0, L),
                     DateTime(2026, 3, 2, 15, 0, 0, L), DateTime(2026, 3, 2, 15, 0, 0, L)});
    // Local Sunday 23:00 at -5 is Monday 04:00 UTC: the weekday is taken in UTC.
    cases.push_back({"weekly_utc_west_local_sunday_is_utc_monday", [] { return Weekly(168, true); }, -5,
                     DateTime(2026, 3, 1, 23, 0, 0, L), DateTime(2026, 2, 23, 3, 0, 0, L),
                     DateTime(2026, 3, 2, 3, 0, 0, L), DateTime(2026, 3, 2, 3, 0, 0, L)});
    // 04:00 at -5 is 09:00 UTC, an hour after the start. A weekly schedule that counts in UTC
    // still answers in local time, hence 03:00 here.
    cases.push_back({"weekly_utc_west", [] { return Weekly(168, true); }, -5,
                     DateTime(2026, 3, 2, 4, 0, 0, L), DateTime(2026, 3, 2, 3, 0, 0, L),
                     DateTime(2026, 3, 9, 3, 0, 0, L), DateTime(2026, 3, 9, 3, 0, 0, L)});
    // Monthly in UTC: the local date is not the UTC date near midnight.
    cases.push_back({"monthly_utc_east_local_march_is_utc_february", [] { return Monthly(true); }, 7,
                     DateTime(2026, 3, 1, 2, 0, 0, L), DateTime(2026, 2, 1, 0, 0, 0, U),
                     DateTime(2026, 3, 1, 0, 0, 0, U), DateTime(2026, 3, 1, 0, 0, 0, U)});
    // 22:00 on 28 February at -5 is 03:00 UTC on 1 March, so the window is March. Unlike the
    // weekly kind, the monthly one answers with UTC values when it counts in UTC.
    cases.push_back({"monthly_utc_west_local_february_is_utc_march", [] { return Monthly(true); }, -5,
                     DateTime(2026, 2, 28, 22, 0, 0, L), DateTime(2026, 3, 1, 0, 0, 0, U),
                     DateTime(2026, 4, 1, 0, 0, 0, U), DateTime(2026, 4, 1, 0, 0, 0, U)});
    // Fixed periods: counted from the anchor's instant, also before it, and shown in local time.
    cases.push_back({"four_weeks_last_evening_of_a_season_east", FourWeeks, 7, DateTime(2026, 11, 23, 6, 59, 0, L),
                     DateTime(2026, 10, 26, 7, 0, 0, L), DateTime(2026, 11, 23, 7, 0, 0, L),
                     DateTime(2026, 11, 23, 7, 0, 0, L)});
    // One minute after the row above the answer moves on by a whole season: 26 October plus 28
    // days is 23 November, 07:00 at +7.
    cases.push_back({"four_weeks_at_a_start_exactly_east", FourWeeks, 7, DateTime(2026, 11, 23, 7, 0, 0, L),
                     DateTime(2026, 11, 23, 7, 0, 0, L), DateTime(2026, 12, 21, 7, 0, 0, L),
                     DateTime(2026, 12, 21, 7, 0, 0, L)});
    // Now is about 24 days before the anchor, so the count of periods has to round down to -1,
    // giving 28 September 00:00 UTC, which is 27 September 19:00 here. Rounding toward zero would
    // answer the anchor itself, a start later than now.
    cases.push_back({"four_weeks_before_the_anchor_west", FourWeeks, -5, DateTime(2026, 10, 1, 12, 0, 0, L),
                     DateTime(2026, 9, 27, 19, 0, 0, L), DateTime(2026, 10, 25, 19, 0, 0, L),
                     DateTime(2026, 10, 25, 19, 0, 0, L)});
    // Local Sunday 20:00 at -5 is already the UTC Monday that starts a season.
    cases.push_back({"four_weeks_local_sunday_is_the_utc_start_west", FourWeeks, -5,
                     DateTime(2026, 11, 22, 20, 0, 0, L), DateTime(2026, 11, 22, 19, 0, 0, L),
                     DateTime(2026, 12, 20, 19, 0, 0, L), DateTime(2026, 12, 20, 19, 0, 0, L)});
    // Seasonal without a remote window: the configured instants, whatever now; next a year on.
    cases.push_back({"seasonal_configured_east", Seasonal, 7, DateTime(2020, 1, 1, 0, 0, 0, L),
                     DateTime(2026, 11, 20, 7, 0, 0, L), DateTime(2026, 12, 1, 7, 0, 0, L),
                     DateTime(2027, 11, 20, 7, 0, 0, L)});
    // Now is years after the window, as it was years before it in the row above, and the start is
    // the same. Callers therefore cannot assume that a seasonal start lies at or before now.
    cases.push_back({"seasonal_configured_west", Seasonal, -5, DateTime(2030, 6, 1, 0, 0, 0, L),
                     DateTime(2026, 11, 19, 19, 0, 0, L), DateTime(2026, 11, 30, 19, 0, 0, L),
                     DateTime(2027, 11, 19, 19, 0, 0, L)});
    // On the calendar's last evening a window or the next start that would lie past the calendar's
    // end stands at its last moment; what stays on the calendar is as always.
    const DateTime evening(9999, 12, 31, 23, 0, 0, L);
    // The last moment a DateTime can hold. Adding a week to 27 December 9999 would pass it, so the
    // expected answer is this value and not an overflow.
    const DateTime lastLocal(DateTime::MaxTicks, L);
    const DateTime monday(9999, 12, 27, 8, 0, 0, L);
    cases.push_back({"weekly_at_the_calendars_end", [] { return Weekly(168); }, 7, evening, monday, lastLocal,
                     lastLocal});
    // Each answer is capped on its own: 48 hours after Monday the 27th is the 29th and still fits,
    // while the next Monday does not.
    cases.push_back({"weekly_48_hours_at_the_calendars_end", [] { return Weekly(48); }, -5, evening, monday,
                     DateTime(9999, 12, 29, 8, 0, 0, L), lastLocal});
    cases.push_back(
        {"continuous_at_the_calendars_end", Continuous, 7, evening, monday, lastLocal, lastLocal});
    // December has no following month on the calendar, so both the end and the next start are
    // capped.
    cases.push_back({"monthly_at_the_calendars_end", [] { return Monthly(false); }, -5, evening,
                     DateTime(9999, 12, 1, 0, 0, 0, L), lastLocal, lastLocal});
    // 23:00 at +7 is 16:00 UTC on the same date, so the month is December on either clock. The
    // capped values keep the UTC kind.
    cases.push_back({"monthly_utc_at_the_calendars_end", [] { return Monthly(true); }, 7, evening,
                     DateTime(9999, 12, 1, 0, 0, 0, U), DateTime(DateTime::MaxTicks, U),
                     DateTime(DateTime::MaxTicks, U)});
    // 27 December 9999 00:00 UTC is exactly 104005 periods of 28 days after the anchor, so the
    // count stays exact over thousands of years.
    cases.push_back({"four_weeks_at_the_calendars_end", FourWeeks, 7, evening, DateTime(9999, 12, 27, 7, 0, 0, L),
                     lastLocal, lastLocal});
    // The window fits on the calendar; only the start a year on, in November 10000, is capped.
    cases.push_back({"seasonal_in_the_calendars_last_year",
                     [] {
                         auto s = std::make_shared<SeasonalSchedule>();
                         s->eventStartTime = 253398672000;  // 9999-11-20 00:00 UTC
                         s->eventEndTime = 253399622400;    // 9999-12-01 00:00 UTC
                         s->InjectEventId("thanks_giving");
                         return s;
                     },
                     7, evening, DateTime(9999, 11, 20, 7, 0, 0, L), DateTime(9999, 12, 1, 7, 0, 0, L),
                     lastLocal});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, CycleScheduleWindows, ::testing::ValuesIn(WindowCases()),
                         [](const auto& info) {
                             // The rows shared by both zones carry the same name twice, and the
                             // test library refuses duplicate names, so the sign of the zone
                             // offset sets them apart.
                             return std::string(info.param.name) + (info.param.zoneHours > 0 ? "_e" : "_w");
                         });

TEST(CycleScheduleTest, KindsAnswerTheirClockAndPeriod) {
    struct Case {
        std::shared_ptr<CycleSchedule> schedule;
        // Tells which clock the answers are in, not which one the schedule counts by: the weekly
        // schedule counting in UTC expects false because it answers in local time.
        bool utc;
        // False for kinds whose cycles have no constant length, such as months of 28 to 31 days.
        bool fixed;
        TimeSpan period;
        TimeSpan duration;
    };
    const std::vector<Case> cases = {
        {Weekly(48), false, true, TimeSpan::FromDays(7), TimeSpan::FromHours(48)},
        {Weekly(168, true), false, true, TimeSpan::FromDays(7), TimeSpan::FromDays(7)},
        {Continuous(), false, true, TimeSpan::FromDays(7), TimeSpan::FromDays(7)},
        {Monthly(false), false, false, {}, {}},
        {Monthly(true), true, false, {}, {}},
        {Seasonal(), false, false, {}, {}},
        {std::make_shared<CardTreasureLocalSchedule>(), true, false, {}, {}},
        {FourWeeks(), false, true, TimeSpan::FromDays(28), TimeSpan::FromDays(28)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.schedule->KindName());
        // Starts from a value no schedule returns, so a kind without a fixed period must not only
        // answer false but also set both outputs to zero; leaving them untouched would fail.
        TimeSpan period = TimeSpan::FromDays(99), duration = TimeSpan::FromDays(99);
        EXPECT_EQ(c.schedule->TryGetFixedPeriod(period, duration), c.fixed);
        EXPECT_EQ(period, c.period);
        EXPECT_EQ(duration, c.duration);
        EXPECT_EQ(c.schedule->UseUtcTime(), c.utc);
        EXPECT_TRUE(c.schedule->CanJumpDirectFromNow());
    }
}

// The remote tables are static, so a window left by another test would replace the configured one;
// they are emptied on both sides of each case.
class SeasonalRemoteTest : public ::testing::Test {
  protected:
    void SetUp() override { EventCycleRemoteLifecycles::ResetRemoteLifecycles(); }
    void TearDown() override { EventCycleRemoteLifecycles::ResetRemoteLifecycles(); }
    platform::ScopedLocalTimeZone zone{TimeSpan::FromHours(7)};
};

TEST_F(SeasonalRemoteTest, RemoteWindowWinsAndRepeatableGivesTheNextStart) {
    auto schedule = Seasonal();
    EventCycleRemoteSingleData single;
    single.eventId = "thanks_giving";
    single.isValid = true;
    single.StartTimeEvent = DateTime(2026, 11, 1, 0, 0, 0, L);
    single.EndTimeEvent = DateTime(2026, 11, 10, 0, 0, 0, L);
    EventCycleRemoteLifecycles::singleEventCycle["thanks_giving"] = single;
    // The remote start of 1 November replaces the configured 20 November, and now, back in 2020,
    // plays no part.
    EXPECT_EQ(schedule->SnapStartAtOrBefore(DateTime(2020, 1, 1, L)), single.StartTimeEvent);
    EXPECT_EQ(schedule->GetCycleEnd(single.StartTimeEvent), single.EndTimeEvent);

    // The repeatable table alone decides the next start; the last start falls back to a year on.
    EventCycleRemoteRepeatableData repeat;
    repeat.eventId = "thanks_giving";
    repeat.isValid = true;
    // The later cycle is added first on purpose: the table need not be sorted. From 1 November the
    // answer must be 5 December, the earliest start after the given one, and not the first entry.
    for (int day : {20, 5}) {
        EventCycleRemoteRepeatableData::Cycle cycle;
        cycle.StartTimeEvent = DateTime(2026, 12, day, 0, 0, 0, L);
        cycle.EndTimeEvent = DateTime(2026, 12, day + 3, 0, 0, 0, L);
        repeat.cycles.push_back(cycle);
    }
    EventCycleRemoteLifecycles::repeatableEventCycle["thanks_giving"] = repeat;
    EXPECT_EQ(schedule->GetNextCycleStart(single.StartTimeEvent), DateTime(2026, 12, 5, 0, 0, 0, L));
    // The given start is itself in the table, so the search has to be strictly later; otherwise it
    // would answer 5 December again and never move on.
    EXPECT_EQ(schedule->GetNextCycleStart(DateTime(2026, 12, 5, 0, 0, 0, L)),
              DateTime(2026, 12, 20, 0, 0, 0, L));
    EXPECT_EQ(schedule->GetNextCycleStart(DateTime(2026, 12, 20, 0, 0, 0, L)),
              DateTime(2027, 12, 20, 0, 0, 0, L));
}

DateTime Utc(int y, int m, int d) {
    return DateTime(y, m, d, U);
}

TEST(CardTreasureLocalScheduleTest, SeasonsOnSaturdayAndThursdayUseWeekTwoOffsets) {
    // 1 August is a Saturday and 1 October a Thursday. Each season begins at its next Wednesday, 5
    // August and 7 October, and adds starts 14, 28, 42 and 56 days later. The two runs form one
    // ascending list in UTC.
    const auto starts = CardTreasureLocalSchedule::BuildStarts(DateTime(2026, 8, 1), DateTime(2026, 10, 1));
    const std::vector<DateTime> expected = {
        Utc(2026, 8, 5),  Utc(2026, 8, 19),  Utc(2026, 9, 2),  Utc(2026, 9, 16),  Utc(2026, 9, 30),
        Utc(2026, 10, 7), Utc(2026, 10, 21), Utc(2026, 11, 4), Utc(2026, 11, 18), Utc(2026, 12, 2)};
    EXPECT_EQ(starts, expected);
}

TEST(CardTreasureLocalScheduleTest, OffsetsChosenByDaysToWednesday) {
    struct Case {
        DateTime season;  // 2026-08-03 is a Monday
        DateTime firstStart;
        DateTime secondStart;
        size_t count;  // two identical seasons: every start once
    };
    // k is the number of days to the coming Wednesday. Up to 2 the second start follows after 7
    // days and a season has six starts; from 3 on it follows after 14 days and there are five. The
    // time of day is ignored: Wednesday 23:00 is still k 0 and starts at 00:00 that same day.
    const std::vector<Case> cases = {
        {DateTime(2026, 8, 3), Utc(2026, 8, 5), Utc(2026, 8, 12), 6},            // Monday, k 2: week one
        {DateTime(2026, 8, 5, 23, 0, 0), Utc(2026, 8, 5), Utc(2026, 8, 12), 6},  // Wednesday late, k 0
        {DateTime(2026, 8, 2), Utc(2026, 8, 5), Utc(2026, 8, 19), 5},            // Sunday, k 3: week two
        {DateTime(2026, 8, 6), Utc(2026, 8, 12), Utc(2026, 8, 26), 5},           // Thursday, k 6
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.season.ToString("o"));
        const auto starts = CardTreasureLocalSchedule::BuildStarts(c.season, c.season);
        // Stops the test here if the list is too short, since the lines below index its first two
        // entries.
        ASSERT_GE(starts.size(), 2u);
        EXPECT_EQ(starts[0], c.firstStart);
        EXPECT_EQ(starts[0].Kind(), U);
        EXPECT_EQ(starts[1], c.secondStart);
        EXPECT_EQ(starts.size(), c.count);
    }
    // Either season at the maximum date empties the whole list, even when the other is a real
    // date.
    EXPECT_TRUE(CardTreasureLocalSchedule::BuildStarts(DateTime::MaxValue(), DateTime(2026, 8, 1)).empty());
    EXPECT_TRUE(CardTreasureLocalSchedule::BuildStarts(DateTime(2026, 8, 1), DateTime::MaxValue()).empty());
}

TEST(CardTreasureLocalScheduleTest, StartsPastTheCalendarsEndStandAtIt) {
    // 9999-12-20 is a Monday: week one is Wednesday the 22nd; the later weeks lie past the end.
    const auto starts =
        CardTreasureLocalSchedule::BuildStarts(DateTime(9999, 12, 20), DateTime(9999, 12, 20));
    // A week-one season has six starts. The four past the calendar's end all become its last
    // moment, and since equal starts are kept once, a single entry remains of them.
    const std::vector<DateTime> expected = {Utc(9999, 12, 22), Utc(9999, 12, 29),
                                            DateTime(DateTime::MaxTicks, U)};
    EXPECT_EQ(starts, expected);
}

class CardTreasureConfigTest : public ::testing::Test {
  protected:
    // The card album hands its season starts to the schedule through the boot's wiring.
    void SetUp() override { wiring::Cores(); }
    void TearDown() override { wiring::UnwireCores(); }
    // Writes the configuration before the engine is made on that directory. The stream is a
    // temporary, so the text is flushed and the file closed by the end of the statement. A further
    // call overwrites the file.
    void Start(const std::string& configText) {
        auto file = resources.path() / "Configs" / "CardConfigSO.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << configText;
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
    }

    test::TempDir data;
    // Both directories are declared before the engine, so they are removed only after it is
    // destroyed.
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture logs;
    CardTreasureLocalSchedule schedule;
};

// The album's seasons are fixed dates (1 August and 1 October 2026): texts an older asset carried
// change nothing.
TEST_F(CardTreasureConfigTest, SnapsAndStepsThroughTheSeasonsOfTheCardConfiguration) {
    for (const char* text : {R"({"isCardEventEnabled": true})",
                             R"({"isCardEventEnabled": true, "seasonOldStartText": "01/07/2026", "seasonNewStartText": "31/02/2026"})"}) {
        Start(text);
        EXPECT_EQ(schedule.SnapStartAtOrBefore(Utc(2026, 7, 1)), Utc(2026, 8, 5));  // before all: the first
        // One second before the start of 19 August the cycle of 5 August still holds; the next
        // line shows the switch at midnight UTC exactly.
        EXPECT_EQ(schedule.SnapStartAtOrBefore(DateTime(2026, 8, 18, 23, 59, 59, U)), Utc(2026, 8, 5));
        EXPECT_EQ(schedule.SnapStartAtOrBefore(Utc(2026, 8, 19)), Utc(2026, 8, 19));
        // A cycle lasts two days, although the next start is two weeks away.
        EXPECT_EQ(schedule.GetCycleEnd(Utc(2026, 8, 19)), Utc(2026, 8, 21));
        // The step from 30 September to 7 October crosses from the first season's starts to the
        // second's.
        EXPECT_EQ(schedule.GetNextCycleStart(Utc(2026, 9, 30)), Utc(2026, 10, 7));
        // After the last start the snap stays on it however late it is, and the next start falls a
        // year after it.
        EXPECT_EQ(schedule.SnapStartAtOrBefore(Utc(2027, 3, 1)), Utc(2026, 12, 2));
        EXPECT_EQ(schedule.GetNextCycleStart(Utc(2026, 12, 2)), Utc(2027, 12, 2));
        // Without this the next Start would build the new engine while the old one still exists,
        // because the assignment destroys the old one only afterwards.
        engine.reset();
    }
}

TEST_F(CardTreasureConfigTest, WithoutCardConfigurationEverythingLiesInTheFarFuture) {
    Start("");
    // Start always writes the file, so it is taken away again before the schedule is first asked.
    // With the configuration present this same moment answers 19 August.
    std::filesystem::remove(resources.path() / "Configs" / "CardConfigSO.json");
    EXPECT_EQ(schedule.SnapStartAtOrBefore(Utc(2026, 8, 19)), CardTreasureLocalSchedule::FarFutureUtc());
}

}  // namespace
