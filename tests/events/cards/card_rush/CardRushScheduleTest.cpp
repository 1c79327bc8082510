// The card rush calendars without managers: the weekly schedule of both season shapes and its
// window edges, the lifecycle reader (month-day texts, windows across the new year, accepted ids,
// its bounded cache) and the clock-guard rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/cards/card_rush/CardRushBirthdayService.h"
#include "events/cards/card_rush/CardRushLifecycleSchedule.h"
#include "events/cards/card_rush/CardRushSchedule.h"
#include "events/cards/card_rush/CardRushService.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/TimeZoneInfo.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DateTimeOffset;
using platform::TimeSpan;
using Lifecycle = CardRushLifecycleSchedule;

// Formats only the calendar date, so the expected values in the schedule tests can be read and
// compared as plain text.
std::string Day(DateTime d) { return d.ToString("yyyy-MM-dd"); }

// Every day of the season at noon that the schedule names, with its week.
std::vector<std::string> RushDays(DateTime seasonStart, DateTime seasonEnd) {
    // Each entry reads like "2026-08-08 w2", which lets one vector comparison check the days,
    // their order and their week numbers together.
    std::vector<std::string> days;
    // The walk starts from midnight of the first day, so a season that opens at a later hour still
    // has that day visited. Probing at noon keeps the result clear of the edges at midnight and
    // 23:59:59, which WindowEdges covers.
    for (DateTime d = seasonStart.Date(); d <= seasonEnd; d = d.AddDays(1)) {
        CardRushActiveWindow window;
        if (CardRushSchedule::TryGetNormalActiveWindow(seasonStart, seasonEnd, d.AddHours(12), window))
            days.push_back(Day(d) + " w" + std::to_string(window.WeekNumber));
    }
    return days;
}

// Covers the season shape where day one is also the first of a month. Week 1 is then cut short: of
// 27 July to 2 August, only Saturday the 1st and Sunday the 2nd fall inside the season.
TEST(CardRushSchedule, SeasonStartingOnTheFirstOfTheMonth) {
    // Saturday 1 August 2026: week 1 begins Monday 27 July; Wednesdays join in week 7.
    const DateTime start(2026, 8, 1);
    // One second before 1 October gives 30 September 23:59:59, so the whole last day counts.
    const DateTime end = DateTime(2026, 10, 1).AddSeconds(-1);
    EXPECT_EQ(Day(CardRushSchedule::GetIsoWeekStartContainingFirstDayOfMonth(start)), "2026-07-27");
    // Week 7 starts 42 days after 27 July, on 7 September, which makes the 9th the first
    // Wednesday. Week 10 holds only its Wednesday, because its Saturday, 3 October, lies past the
    // season end.
    const std::vector<std::string> expected = {
        "2026-08-01 w1", "2026-08-08 w2", "2026-08-15 w3", "2026-08-22 w4", "2026-08-29 w5",
        "2026-09-05 w6", "2026-09-09 w7", "2026-09-12 w7", "2026-09-16 w8", "2026-09-19 w8",
        "2026-09-23 w9", "2026-09-26 w9", "2026-09-30 w10"};
    // Comparing the full list also fails on extra days, not only on absent ones.
    EXPECT_EQ(RushDays(start, end), expected);
}

// The week count is tied to the month of the season start and not to the start day itself, so this
// season opens in week 3 and weeks 1 and 2 hold no card rush day.
TEST(CardRushSchedule, SeasonStartingMidMonthCountsWeeksFromTheMonthsFirstMonday) {
    // Thursday 15 October 2026: week 1 began Monday 28 September.
    const DateTime start(2026, 10, 15);
    const DateTime end = DateTime(2026, 12, 1).AddSeconds(-1);
    // 1 October 2026 is a Thursday, and the Monday of its week falls in the previous month.
    EXPECT_EQ(Day(CardRushSchedule::GetIsoWeekStartContainingFirstDayOfMonth(start)), "2026-09-28");
    const std::vector<std::string> days = RushDays(start, end);
    // Stops the test here if the list is too short, since days[0] below would otherwise read past
    // the end. The first Wednesday is the fifth entry, after the Saturdays 17, 24 and 31 October
    // and 7 November.
    ASSERT_GE(days.size(), 6u);
    EXPECT_EQ(days[0], "2026-10-17 w3");
    // Stays empty if no Wednesday is named, so the comparison after the loop fails with a readable
    // difference.
    std::string firstWednesday;
    // The date is parsed back from the fixed-width text: the year at 0, the month at 5, the day at
    // 8. The week suffix behind it is ignored.
    for (const std::string& d : days)
        if (DateTime(std::stoi(d.substr(0, 4)), std::stoi(d.substr(5, 2)), std::stoi(d.substr(8, 2))).DayOfWeek() ==
            platform::DayOfWeek::Wednesday) {
            firstWednesday = d;
            break;
        }
    // Week 7 begins 42 days after 28 September, on 9 November, so Wednesdays join on the 11th
    // although the season is by then only in its fifth calendar week.
    EXPECT_EQ(firstWednesday, "2026-11-11 w7");
}

TEST(CardRushSchedule, WindowEdges) {
    // Rows with found set to false leave start and end defaulted, because the loop never reads
    // them.
    struct Case {
        const char* what;
        DateTime seasonStart, seasonEnd, now;
        bool found;
        DateTime start, end;
    };
    const DateTime endOfSeason(2026, 9, 30, 23, 59, 59);
    // The season bounds clip the day's own window at both sides: a 10:00 season start moves the
    // first day's opening to 10:00, and an 18:00 season end closes the last day at 18:00.
    // Elsewhere a day closes at 23:59:59.000, so the remaining fraction of that last second
    // belongs to no window.
    const Case cases[] = {
        {"a plain day runs midnight to 23:59:59", DateTime(2026, 8, 1), endOfSeason, DateTime(2026, 8, 8, 9, 0, 0),
         true, DateTime(2026, 8, 8), DateTime(2026, 8, 8, 23, 59, 59)},
        {"the first day starts at the season start", DateTime(2026, 8, 1, 10, 0, 0), endOfSeason,
         DateTime(2026, 8, 1, 11, 0, 0), true, DateTime(2026, 8, 1, 10, 0, 0), DateTime(2026, 8, 1, 23, 59, 59)},
        {"before the season start on its first day", DateTime(2026, 8, 1, 10, 0, 0), endOfSeason,
         DateTime(2026, 8, 1, 9, 0, 0), false, {}, {}},
        {"the last day ends at the season end", DateTime(2026, 8, 1), DateTime(2026, 9, 26, 18, 0, 0),
         DateTime(2026, 9, 26, 12, 0, 0), true, DateTime(2026, 9, 26), DateTime(2026, 9, 26, 18, 0, 0)},
        {"exactly 23:59:59.000 is inside", DateTime(2026, 8, 1), endOfSeason, DateTime(2026, 8, 8, 23, 59, 59), true,
         DateTime(2026, 8, 8), DateTime(2026, 8, 8, 23, 59, 59)},
        {"23:59:59.500 is outside", DateTime(2026, 8, 1), endOfSeason, DateTime(2026, 8, 8, 23, 59, 59, 500), false,
         {}, {}},
        {"an end before the start is no season", DateTime(2026, 8, 1), DateTime(2026, 7, 1), DateTime(2026, 8, 8),
         false, {}, {}},
        {"after the season", DateTime(2026, 8, 1), endOfSeason, DateTime(2026, 10, 3, 12, 0, 0), false, {}, {}},
        {"Wednesday of week 6 is not a card rush day", DateTime(2026, 8, 1), endOfSeason,
         DateTime(2026, 9, 2, 12, 0, 0), false, {}, {}},
    };
    for (const Case& c : cases) {
        // Adds the row's description to the message of a failed check within this iteration.
        SCOPED_TRACE(c.what);
        CardRushActiveWindow window;
        EXPECT_EQ(CardRushSchedule::TryGetNormalActiveWindow(c.seasonStart, c.seasonEnd, c.now, window), c.found);
        // The window's contents are only checked when the call succeeds.
        if (!c.found) continue;
        EXPECT_EQ(window.Start, c.start);
        EXPECT_EQ(window.End, c.end);
    }
    // Week numbers start at 1, so week 0 has no active day, not even a Saturday.
    EXPECT_FALSE(CardRushSchedule::IsActiveDay(0, platform::DayOfWeek::Saturday));
}

TEST(CardRushLifecycle, MonthDayTexts) {
    struct Case {
        const char* text;
        bool ok;
        int month, day;
    };
    // One or two digits are accepted on each side, with a leading zero allowed. Signs, spaces,
    // extra parts and trailing characters are refused, and so is a number too large for an int.
    // The parser gets no year, so whether a day exists in a given month is left to IsValidDay.
    const Case cases[] = {{"6-18", true, 6, 18}, {"06-08", true, 6, 8},  {"12-31", true, 12, 31},
                          {"-6", false, 0, 0},   {"6-", false, 0, 0},    {"618", false, 0, 0},
                          {"13-1", false, 0, 0}, {"0-5", false, 0, 0},   {"6-0", false, 0, 0},
                          {"6-32", false, 0, 0}, {"+6-1", false, 0, 0},  {" 6-1", false, 0, 0},
                          {"6-1-2", false, 0, 0}, {"6-1x", false, 0, 0}, {"99999999999-1", false, 0, 0},
                          {"", false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The starting value of -1 differs from every expected result, so a refused text must
        // actually write 0 to both outputs to pass.
        int month = -1;
        int day = -1;
        EXPECT_EQ(Lifecycle::TryParseMonthDay(c.text, month, day), c.ok);
        EXPECT_EQ(month, c.month);
        EXPECT_EQ(day, c.day);
    }
    // The same month and day can be valid in one year and not in another: 29 February exists in
    // 2028 but not in 2027.
    EXPECT_FALSE(Lifecycle::IsValidDay(2027, 2, 29));
    EXPECT_TRUE(Lifecycle::IsValidDay(2028, 2, 29));
    EXPECT_FALSE(Lifecycle::IsValidDay(2026, 4, 31));
}

class CardRushLifecycleWindows : public ::testing::Test {
  protected:
    // The lifecycle cache is static and outlives a test, so it is emptied on both sides. Without
    // this the CacheSize checks would depend on which tests ran before.
    void SetUp() override { Lifecycle::ClearCache(); }
    void TearDown() override { Lifecycle::ClearCache(); }
    // The window holding a UTC now, as UTC days: "start..end" in UTC, or "none".
    static std::string WindowAt(const std::string& json, DateTime utcNow, std::vector<std::string> ids = {}) {
        DateTime start;
        DateTime end;
        // The fifth argument asks for UTC days; LocalDaysWithoutUtc passes false for the other
        // mode. An empty id list accepts any eventId.
        if (!Lifecycle::TryGetActiveWindow(json, utcNow, start, end, true, ids)) return "none";
        return start.ToUniversalTime().ToString("yyyy-MM-dd HH:mm:ss") + ".." +
               end.ToUniversalTime().ToString("yyyy-MM-dd HH:mm:ss");
    }
    // A zone away from UTC makes a mix-up of local and UTC days visible. As a fixture member it is
    // in force before SetUp runs and until after TearDown.
    platform::ScopedLocalTimeZone zone{TimeSpan::FromHours(7)};
};

TEST_F(CardRushLifecycleWindows, WindowsOfTheTexts) {
    const std::string birthday = CardRushBirthdayService::DefaultBirthdayLifecycle;
    // The dates may come as a "cycles" array or as one pair at the top level. The texts here cover
    // both forms.
    const std::string across = R"({"eventId":"x","cycles":[{"startEventTime":"12-30","endEventTime":"1-2"}]})";
    const std::string single = R"({"eventId":"x","startEventTime":"2-28","endEventTime":"03-01"})";
    const std::string leap = R"({"eventId":"x","cycles":[{"startEventTime":"2-29","endEventTime":"2-29"},)"
                             R"({"startEventTime":"3-1","endEventTime":"3-1"}]})";
    struct Case {
        const char* what;
        std::string json;
        DateTime utcNow;
        std::vector<std::string> ids;
        std::string window;
    };
    // The local row shows the conversion: 23 June 05:00 at +07:00 is 22 June 22:00 UTC, so the
    // window of the 22nd is found. In the leap text a 29 February that the year lacks drops only
    // its own cycle, and the 1 March cycle after it is still matched.
    const Case cases[] = {
        {"a birthday day, whole UTC day", birthday, DateTime(2026, 6, 18, 0, 0, 0, DateTimeKind::Utc), {"card_rush_bd"},
         "2026-06-18 00:00:00..2026-06-18 23:59:59"},
        {"its last second", birthday, DateTime(2026, 6, 18, 23, 59, 59, DateTimeKind::Utc), {"card_rush_bd"},
         "2026-06-18 00:00:00..2026-06-18 23:59:59"},
        {"a day between", birthday, DateTime(2026, 6, 19, 12, 0, 0, DateTimeKind::Utc), {"card_rush_bd"}, "none"},
        {"an unspecified now is UTC", birthday, DateTime(2026, 6, 20, 1, 0, 0), {"card_rush_bd"},
         "2026-06-20 00:00:00..2026-06-20 23:59:59"},
        {"a local now is converted", birthday, DateTime(2026, 6, 23, 5, 0, 0, DateTimeKind::Local), {"card_rush_bd"},
         "2026-06-22 00:00:00..2026-06-22 23:59:59"},
        {"an id that is not accepted", birthday, DateTime(2026, 6, 18, 9, 0, 0, DateTimeKind::Utc), {"birthday_box"},
         "none"},
        {"no accepted id takes any", birthday, DateTime(2026, 6, 18, 9, 0, 0, DateTimeKind::Utc), {},
         "2026-06-18 00:00:00..2026-06-18 23:59:59"},
        {"across the new year, in December", across, DateTime(2026, 12, 31, 9, 0, 0, DateTimeKind::Utc), {},
         "2026-12-30 00:00:00..2027-01-02 23:59:59"},
        // Kept as it stands: in January the window is built from this year's 30 December.
        {"across the new year, in January", across, DateTime(2027, 1, 1, 9, 0, 0, DateTimeKind::Utc), {}, "none"},
        {"the single pair", single, DateTime(2026, 3, 1, 9, 0, 0, DateTimeKind::Utc), {},
         "2026-02-28 00:00:00..2026-03-01 23:59:59"},
        {"29 February of a common year is skipped", leap, DateTime(2027, 3, 1, 9, 0, 0, DateTimeKind::Utc), {},
         "2027-03-01 00:00:00..2027-03-01 23:59:59"},
        {"29 February of a leap year", leap, DateTime(2028, 2, 29, 9, 0, 0, DateTimeKind::Utc), {},
         "2028-02-29 00:00:00..2028-02-29 23:59:59"},
        {"empty text", "", DateTime(2026, 6, 18, 9, 0, 0, DateTimeKind::Utc), {}, "none"},
        {"not JSON", "{eventId:", DateTime(2026, 6, 18, 9, 0, 0, DateTimeKind::Utc), {}, "none"},
        {"an empty object", "{}", DateTime(2026, 6, 18, 9, 0, 0, DateTimeKind::Utc), {}, "none"},
        {"malformed days", R"({"eventId":"x","startEventTime":"6/18","endEventTime":"6-18"})",
         DateTime(2026, 6, 18, 9, 0, 0, DateTimeKind::Utc), {}, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WindowAt(c.json, c.utcNow, c.ids), c.window);
    }
}

TEST_F(CardRushLifecycleWindows, LocalDaysWithoutUtc) {
    const std::string json = R"({"eventId":"x","startEventTime":"6-18","endEventTime":"6-18"})";
    DateTime start;
    DateTime end;
    // 23:30 local is 16:30 UTC on the same date, and the window must come back as the local day.
    // The assertion stops the test because start and end mean nothing after a failure.
    ASSERT_TRUE(Lifecycle::TryGetActiveWindow(json, DateTime(2026, 6, 18, 23, 30, 0, DateTimeKind::Local), start, end,
                                              false));
    EXPECT_EQ(start, DateTime(2026, 6, 18, 0, 0, 0, DateTimeKind::Local));
    // The kind has its own check, so the result must be marked as local and not merely show the
    // right clock values.
    EXPECT_EQ(start.Kind(), DateTimeKind::Local);
    EXPECT_EQ(end, DateTime(2026, 6, 18, 23, 59, 59, DateTimeKind::Local));
}

TEST_F(CardRushLifecycleWindows, TheCacheHoldsOneTextPerLifecycleAndNeverABadOne) {
    const DateTime now(2026, 6, 18, 9, 0, 0, DateTimeKind::Utc);
    // Broken JSON and an object without dates both give no window, and neither may leave an entry
    // behind.
    EXPECT_EQ(WindowAt("{not json", now, {"card_rush_bd"}), "none");
    EXPECT_EQ(WindowAt("{}", now, {"card_rush_bd"}), "none");
    EXPECT_EQ(Lifecycle::CacheSize(), 0u);
    // A remote text that changes over a long run replaces its entry instead of adding one.
    for (int i = 1; i <= 50; ++i) {
        // The start day runs through 2 to 28, then 1, then up to 23 at i = 50, so consecutive
        // texts always differ. All of them keep the same eventId.
        const std::string json = R"({"eventId":"card_rush_bd","startEventTime":"6-)" + std::to_string(i % 28 + 1) +
                                 R"(","endEventTime":"6-28"})";
        // The result is ignored, since starts after the 18th give no window; only the effect on
        // the cache matters.
        WindowAt(json, now, {"card_rush_bd"});
    }
    // A second lifecycle gets an entry of its own, which makes two in total: this one and the one
    // the loop kept replacing.
    WindowAt(CardRushBirthdayService::DefaultBirthdayBoxLifecycle, now, {"birthday_box"});
    EXPECT_EQ(Lifecycle::CacheSize(), 2u);
    // The cached record is the one of the latest text.
    EXPECT_EQ(WindowAt(CardRushBirthdayService::DefaultBirthdayLifecycle, now, {"card_rush_bd"}),
              "2026-06-18 00:00:00..2026-06-18 23:59:59");
    // If the record of the previous text were reused, this call would return the 18 June window.
    // "none" proves the July text was read.
    EXPECT_EQ(WindowAt(R"({"eventId":"card_rush_bd","startEventTime":"7-1","endEventTime":"7-2"})", now,
                       {"card_rush_bd"}),
              "none");
    EXPECT_EQ(Lifecycle::CacheSize(), 2u);
}

TEST(CardRushRules, ClockGuard) {
    const DateTime at = DateTime::FromUnixTimeSeconds(1'800'000'000);
    struct Case {
        int64_t last;
        DateTime now;
        bool valid;
    };
    // Only a clock behind the last recorded time is refused: with last one second ahead of now the
    // login is invalid, while an equal time passes. Zero and negative values of last do not block
    // a login.
    const Case cases[] = {{0, at, true}, {-5, at, true}, {1'800'000'000, at, true},
                          {1'800'000'001, at, false}, {1'799'999'999, at, true}};
    for (const Case& c : cases) EXPECT_EQ(CardRushService::IsValidLoginTime(c.last, c.now), c.valid) << c.last;

    // Untrusted, the guard only moves forward with the device clock.
    int64_t last = 1'800'000'100;
    // The stored value is 100 seconds ahead of the clock, so nothing is written and the call
    // returns false.
    EXPECT_FALSE(CardRushService::TouchLastSeenLocalTime(last, at));
    EXPECT_EQ(last, 1'800'000'100);
    EXPECT_TRUE(CardRushService::TouchLastSeenLocalTime(last, at.AddSeconds(200)));
    EXPECT_EQ(last, 1'800'000'200);
    // Trusted, it follows the trusted clock, down as well.
    EXPECT_FALSE(CardRushService::RefreshLastValidLoginTimeWhenTrusted(last, false, DateTimeOffset(at)));
    // The value drops from 1'800'000'200 to 1'800'000'000, which the untrusted path would refuse.
    // The call before it, with false for trusted, changed nothing.
    EXPECT_TRUE(CardRushService::RefreshLastValidLoginTimeWhenTrusted(last, true, DateTimeOffset(at)));
    EXPECT_EQ(last, 1'800'000'000);
    // The value already equals the trusted time, so there is no change to report and the result is
    // false.
    EXPECT_FALSE(CardRushService::RefreshLastValidLoginTimeWhenTrusted(last, true, DateTimeOffset(at)));
}

TEST(CardRushRules, MoreFlagAtHomeStart) {
    struct Case {
        bool normal, normalJust, birthday, birthdayJust, more;
    };
    // In these rows the flag is on when at least one session is active and has not just started. A
    // session that just started does not count by itself, but it does not block the other: normal
    // just started plus a running birthday gives true. A just-started mark without an active
    // session gives false.
    const Case cases[] = {
        {false, false, false, false, false}, {true, false, false, false, true}, {true, true, false, false, false},
        {true, true, true, false, true},     {false, false, true, false, true}, {false, false, true, true, false},
        {true, true, true, true, false},     {false, true, false, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CardRushService::ShouldEnableMoreCardPackAtHomeStart(c.normal, c.normalJust, c.birthday,
                                                                       c.birthdayJust),
                  c.more)
            << c.normal << c.normalJust << c.birthday << c.birthdayJust;
}

TEST(CardRushRules, SessionKeysAndWindowsAreDeviceLocalBoundsInUtcTicks) {
    platform::ScopedLocalTimeZone zone(TimeSpan::FromHours(7));
    const DateTime start(2026, 8, 8);
    const DateTime end(2026, 8, 8, 23, 59, 59);
    // Local midnight on 8 August at +07:00 is 17:00 UTC on the 7th, and 23:59:59 local is 16:59:59
    // UTC on the 8th. The key and the stored bounds use these ticks, while the callers pass plain
    // local times.
    const int64_t startTicks = DateTime(2026, 8, 7, 17, 0, 0, DateTimeKind::Utc).Ticks();
    const int64_t endTicks = DateTime(2026, 8, 8, 16, 59, 59, DateTimeKind::Utc).Ticks();
    EXPECT_EQ(CardRushService::BuildSessionKey("card_rush", start, end),
              "card_rush_" + std::to_string(startTicks) + "_" + std::to_string(endTicks));
    EXPECT_TRUE(CardRushService::IsSameSessionWindow(startTicks, endTicks, start, end));
    // The end itself still belongs to the session; one millisecond later does not. The leading
    // flag overrides the times, so a session that is not active stays so even inside its window.
    EXPECT_TRUE(CardRushService::IsSessionWindowActive(true, startTicks, endTicks, end));
    EXPECT_FALSE(CardRushService::IsSessionWindowActive(true, startTicks, endTicks, end.AddMilliseconds(1)));
    EXPECT_FALSE(CardRushService::IsSessionWindowActive(false, startTicks, endTicks, end));
    TimeSpan remaining;
    EXPECT_TRUE(CardRushService::TryGetSessionTimeRemaining(true, endTicks, DateTime(2026, 8, 8, 23, 0, 0), remaining));
    EXPECT_EQ(remaining, TimeSpan::FromSeconds(59 * 60 + 59));
    // At the exact end the window is still active but no time remains, so this returns false
    // although IsSessionWindowActive returns true for the same moment.
    EXPECT_FALSE(CardRushService::TryGetSessionTimeRemaining(true, endTicks, end, remaining));
    EXPECT_FALSE(CardRushService::TryGetSessionTimeRemaining(false, endTicks, start, remaining));
    // The earlier success left 59:59 in the variable. The last call has nearly a full day ahead of
    // it, so the zero comes from the inactive flag and not from the clock.
    EXPECT_EQ(remaining, TimeSpan::Zero());
}

}  // namespace
