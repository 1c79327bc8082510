// The stamp card's calendar: time marks, both seasons' windows with their keys, the edges that
// drop or move a window, and the lookups over the sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/cards/CardConfig.h"
#include "events/cards/stamp_card/StampCardSchedule.h"
#include "events/cards/stamp_card/StampCardTime.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeZoneInfo.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

// Odd weeks only, so consecutive windows start 14 days apart: with the first on Saturday 1 August,
// week 3 opens on 15 August and week 9 on 26 September.
const std::vector<int32_t> kDefaultWeeks{1, 3, 5, 7, 9};

DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return DateTime(y, mo, d, h, mi, s, DateTimeKind::Utc); }

// A helper that returns a value cannot use ASSERT, so a failed lookup is recorded and the test
// goes on with default dates; look at this failure first when the comparisons after it fail too.
StampCardSeasonWindow SeasonAt(DateTime utcNow) {
    DateTime start, end;
    std::string key;
    EXPECT_TRUE(CardConfigSO::TryGetActiveSeasonWindow(utcNow, start, end, key));
    return StampCardSeasonWindow(start, end, key);
}

// "yyyy-MM-dd HH:mm:ss.fffffff wN" per window.
std::vector<std::string> Windows(const StampCardSeasonWindow& season, const std::vector<int32_t>& weeks) {
    std::vector<std::string> out;
    // Keeps the order in which the schedule yields the windows, so the comparisons check order as
    // well as content. The end is printed to the tick, which tells an inclusive 23:59:59.9999999
    // from the following midnight.
    for (const StampCardWindow& w : StampCardSchedule::EnumerateWindows(season, weeks))
        out.push_back(w.StartUtc().ToString("yyyy-MM-dd") + " w" + std::to_string(w.WeekNumber()) + " to " +
                      w.EndUtc().ToString("yyyy-MM-dd HH:mm:ss.fffffff"));
    return out;
}

// Pins the local zone at +07:00 so that the result does not depend on the machine: 10:00 local is
// 03:00 UTC wherever the test runs.
class LocalZone : public ::testing::Test {
  protected:
    void SetUp() override { platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7))); }
    // The local zone is shared by the whole process, so the fixed one has to be taken out again or
    // later tests would convert with it.
    void TearDown() override { platform::TimeZoneInfo::SetLocal(nullptr); }
};

TEST_F(LocalZone, TimesAreMarkedUtcAndUnsetTicksReadAsTheSmallestTime) {
    const DateTime utc = Utc(2026, 8, 1, 3, 0, 0);
    EXPECT_EQ(StampCardTime::AsUtc(utc), utc);
    const DateTime local(2026, 8, 1, 10, 0, 0, DateTimeKind::Local);  // +07:00
    EXPECT_EQ(StampCardTime::AsUtc(local), utc);
    EXPECT_EQ(StampCardTime::AsUtc(local).Kind(), DateTimeKind::Utc);
    // A time without a kind is marked, not shifted: 10:00 stays 10:00 UTC, while the local 10:00
    // above became 03:00.
    const DateTime unzoned(2026, 8, 1, 10, 0, 0);
    EXPECT_EQ(StampCardTime::AsUtc(unzoned), Utc(2026, 8, 1, 10, 0, 0));
    EXPECT_EQ(StampCardTime::AsUtc(unzoned).Kind(), DateTimeKind::Utc);

    EXPECT_EQ(StampCardTime::FromUtcTicks(0), DateTime::MinValue());
    EXPECT_EQ(StampCardTime::FromUtcTicks(-5), DateTime::MinValue());
    EXPECT_EQ(StampCardTime::FromUtcTicks(utc.Ticks()), utc);
    EXPECT_EQ(StampCardTime::FromUtcTicks(utc.Ticks()).Kind(), DateTimeKind::Utc);
    // A damaged record's ticks past the calendar do not throw.
    EXPECT_EQ(StampCardTime::FromUtcTicks(INT64_MAX), DateTime::MaxValue());

    // A season given in local time is compared in UTC.
    const StampCardSeasonWindow season(local, local.AddDays(1), "s");
    // The start is inclusive. The local 10:00 is 03:00 UTC, so that very tick is inside and the
    // tick before it is outside.
    EXPECT_TRUE(season.Contains(utc));
    EXPECT_FALSE(season.Contains(utc.AddTicks(-1)));
    EXPECT_EQ(StampCardSeasonWindow(utc, utc, std::string()).Key(), "");
}

TEST(StampCardSchedule, BothSeasonsOpenFiveWindowsOnTheirSaturdays) {
    // 10 August lies between the first window (until the 3rd) and the second (from the 15th), so
    // finding the season does not depend on a stamp window being open.
    const StampCardSeasonWindow old = SeasonAt(Utc(2026, 8, 10));
    EXPECT_EQ(old.Key(), "card_album:20260801");
    // Week n starts 7 * (n - 1) days after the first Saturday, and a window lasts three days less
    // one tick. Week 7 is 1 August plus 42 days, 12 September, and ends with the last tick of the
    // 14th.
    EXPECT_EQ(Windows(old, kDefaultWeeks),
              (std::vector<std::string>{"2026-08-01 w1 to 2026-08-03 23:59:59.9999999",
                                        "2026-08-15 w3 to 2026-08-17 23:59:59.9999999",
                                        "2026-08-29 w5 to 2026-08-31 23:59:59.9999999",
                                        "2026-09-12 w7 to 2026-09-14 23:59:59.9999999",
                                        "2026-09-26 w9 to 2026-09-28 23:59:59.9999999"}));
    // The new season starts on a Thursday; its last window ends exactly at the season's end.
    const StampCardSeasonWindow fresh = SeasonAt(Utc(2026, 11, 1));
    EXPECT_EQ(fresh.Key(), "card_album:20261001");
    // A season's end is its last included tick. Week 9 starts 56 days after 3 October, on 28
    // November, and its third day ends on this same tick, so it still fits.
    EXPECT_EQ(fresh.EndUtc(), Utc(2026, 12, 1).AddTicks(-1));
    EXPECT_EQ(Windows(fresh, kDefaultWeeks),
              (std::vector<std::string>{"2026-10-03 w1 to 2026-10-05 23:59:59.9999999",
                                        "2026-10-17 w3 to 2026-10-19 23:59:59.9999999",
                                        "2026-10-31 w5 to 2026-11-02 23:59:59.9999999",
                                        "2026-11-14 w7 to 2026-11-16 23:59:59.9999999",
                                        "2026-11-28 w9 to 2026-11-30 23:59:59.9999999"}));

    StampCardWindow first;
    ASSERT_TRUE(StampCardSchedule::TryGetActiveWindow(old, kDefaultWeeks, Utc(2026, 8, 1), first));
    // The key joins season key, week number and start ticks, so the same week in another season,
    // or a window moved to another start, gets a different key.
    EXPECT_EQ(first.Key(), "card_album:20260801:w1:" + std::to_string(Utc(2026, 8, 1).Ticks()));
    EXPECT_EQ(first.SeasonKey(), "card_album:20260801");
    EXPECT_EQ(StampCardWindow(Utc(2026, 8, 1), Utc(2026, 8, 2), 1, std::string()).SeasonKey(), "");
}

TEST(StampCardSchedule, EdgesOfTheSequence) {
    const DateTime sat = Utc(2026, 8, 1);  // a Saturday
    struct Case {
        const char* what;
        DateTime start, end;
        std::vector<int32_t> weeks;
        std::vector<std::string> expected;
    };
    // The end rows turn on one tick. Ten days after 1 August, less one tick, is the last tick of
    // the 10th, just where week 2 ends, so it is offered; less two ticks, week 2 no longer fits
    // and week 3 goes with it. In the last row week 1 starts on 25 December 9999, and week 2 would
    // need 1 January 10000, which the calendar cannot hold.
    const Case cases[] = {
        {"no weeks, no window", sat, sat.AddDays(60), {}, {}},
        {"a season ending before it starts", sat.AddDays(60), sat, kDefaultWeeks, {}},
        {"a Saturday at midnight opens that day", sat, sat.AddDays(20), {1}, {"2026-08-01 w1 to 2026-08-03 23:59:59.9999999"}},
        {"one second past midnight moves a week", sat.AddSeconds(1), sat.AddDays(20), {1},
         {"2026-08-08 w1 to 2026-08-10 23:59:59.9999999"}},
        {"a Sunday start waits six days", Utc(2026, 8, 2, 9), sat.AddDays(20), {1},
         {"2026-08-08 w1 to 2026-08-10 23:59:59.9999999"}},
        {"a window ending at the inclusive end is offered", sat, sat.AddDays(10).AddTicks(-1), {1, 2},
         {"2026-08-01 w1 to 2026-08-03 23:59:59.9999999", "2026-08-08 w2 to 2026-08-10 23:59:59.9999999"}},
        {"an end one tick earlier drops that window and the rest", sat, sat.AddDays(10).AddTicks(-2), {1, 2, 3},
         {"2026-08-01 w1 to 2026-08-03 23:59:59.9999999"}},
        {"a week beyond the season never opens", sat, sat.AddDays(30), {1, 9, 40},
         {"2026-08-01 w1 to 2026-08-03 23:59:59.9999999"}},
        {"weeks in any order, zero and negatives ignored", sat, sat.AddDays(30), {3, 0, -1, 2},
         {"2026-08-08 w2 to 2026-08-10 23:59:59.9999999", "2026-08-15 w3 to 2026-08-17 23:59:59.9999999"}},
        {"a season at the calendar's end stops without overflow", DateTime(9999, 12, 20, 0, 0, 0, DateTimeKind::Utc),
         DateTime::MaxValue(), {1, 2, 3}, {"9999-12-25 w1 to 9999-12-27 23:59:59.9999999"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Windows(StampCardSeasonWindow(c.start, c.end, "s"), c.weeks), c.expected);
    }
    // The sequence keeps what it was given: walking it after its arguments are gone is safe.
    int count = 0;
    // The season and the week list here are temporaries that may be destroyed before the first
    // step of the loop, so the sequence has to own copies. Weeks 1 and 2 add up to 3.
    for (const StampCardWindow& w :
         StampCardSchedule::EnumerateWindows(StampCardSeasonWindow(sat, sat.AddDays(30), "s"), std::vector<int32_t>{1, 2}))
        count += w.WeekNumber();
    EXPECT_EQ(count, 3);
}

TEST(StampCardSchedule, LookupsOverTheWindows) {
    const StampCardSeasonWindow old = SeasonAt(Utc(2026, 8, 10));
    // The window covers the 15th, 16th and 17th, so its last tick is one before midnight of the
    // 18th.
    const DateTime w3 = Utc(2026, 8, 15), w3End = Utc(2026, 8, 18).AddTicks(-1);
    StampCardWindow window;

    EXPECT_TRUE(StampCardSchedule::TryGetActiveWindow(old, kDefaultWeeks, w3, window));
    EXPECT_EQ(window.WeekNumber(), 3);
    EXPECT_TRUE(StampCardSchedule::TryGetActiveWindow(old, kDefaultWeeks, w3End, window));
    EXPECT_EQ(window.EndUtc(), w3End);
    // One tick past the end there is no window, and the out parameter is emptied rather than left
    // holding the window found by the call before.
    EXPECT_FALSE(StampCardSchedule::TryGetActiveWindow(old, kDefaultWeeks, w3End.AddTicks(1), window));
    EXPECT_TRUE(window.IsEmpty());
    EXPECT_EQ(window.WeekNumber(), 0);
    EXPECT_FALSE(StampCardSchedule::TryGetActiveWindow(old, kDefaultWeeks, w3.AddTicks(-1), window));
    // An unzoned now is read as UTC.
    EXPECT_TRUE(StampCardSchedule::TryGetActiveWindow(old, kDefaultWeeks, DateTime(2026, 8, 16, 12, 0, 0), window));

    // Next: strictly after.
    ASSERT_TRUE(StampCardSchedule::TryGetNextWindow(old, kDefaultWeeks, w3.AddTicks(-1), window));
    EXPECT_EQ(window.StartUtc(), w3);
    // Asked at the exact start of week 3, the lookup passes over it and gives week 5; one tick
    // earlier it still gave week 3.
    ASSERT_TRUE(StampCardSchedule::TryGetNextWindow(old, kDefaultWeeks, w3, window));
    EXPECT_EQ(window.WeekNumber(), 5);
    EXPECT_FALSE(StampCardSchedule::TryGetNextWindow(old, kDefaultWeeks, Utc(2026, 9, 26), window));
    EXPECT_TRUE(window.IsEmpty());

    // Between: both bounds exclusive.
    EXPECT_FALSE(StampCardSchedule::HasScheduledWindowBetween(old, kDefaultWeeks, w3, Utc(2026, 8, 29)));
    // What counts is a window's start, not whether it is open. The range here reaches one tick to
    // either side of week 3's start, so it holds that start; beginning the range on the start
    // itself, as above, leaves it out.
    EXPECT_TRUE(StampCardSchedule::HasScheduledWindowBetween(old, kDefaultWeeks, w3.AddTicks(-1), w3.AddTicks(1)));
    EXPECT_TRUE(StampCardSchedule::HasScheduledWindowBetween(old, kDefaultWeeks, Utc(2026, 8, 3), Utc(2026, 8, 29)));
    // An unset start (smallest time) counts every window before the end.
    EXPECT_TRUE(StampCardSchedule::HasScheduledWindowBetween(old, kDefaultWeeks, StampCardTime::FromUtcTicks(0),
                                                             Utc(2026, 8, 2)));
    // Week 1 starts exactly on the excluded upper bound, so nothing is counted, whereas an end one
    // day later found it.
    EXPECT_FALSE(StampCardSchedule::HasScheduledWindowBetween(old, kDefaultWeeks, StampCardTime::FromUtcTicks(0),
                                                              Utc(2026, 8, 1)));
}

}  // namespace
