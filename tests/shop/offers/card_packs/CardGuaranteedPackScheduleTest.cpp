// The cycle calendar: the text parsers, dates relative to the season's first month, ranges clipped
// to the season, the used-day rule across seasons, and the parse-once cache.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "shop/offers/card_packs/CardGuaranteedPackSchedule.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;
using Schedule = CardGuaranteedPackSchedule;

constexpr const char* kId = "gold_card_pack_lifecycle";

// Every date here has kind Local, and "now" is passed to the schedule as an argument, so these
// tests need neither an engine nor a device clock.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, DateTimeKind::Local);
}

// Builds the lifecycle JSON with the cycles in the order given, which matters where the first
// listed cycle wins. The texts are inserted unescaped, so they must not contain quotes or
// backslashes.
std::string Lifecycle(std::initializer_list<std::pair<const char*, const char*>> cycles,
                      const char* id = kId) {
    std::string json = std::string(R"({"eventId": ")") + id + R"(", "cycles": [)";
    bool first = true;
    for (const auto& [start, duration] : cycles) {
        if (!first) json += ",";
        first = false;
        json += std::string(R"({"startEventTime": ")") + start + R"(", "duration": ")" + duration + R"("})";
    }
    return json + "]}";
}

class CardGuaranteedPackScheduleTest : public ::testing::Test {
  protected:
    // The parse cache is static and outlives a test. Clearing it on both sides keeps one test's
    // texts out of the next, and the exact parse count checked below depends on that.
    void SetUp() override { Schedule::ClearCache(); }
    void TearDown() override { Schedule::ClearCache(); }
    platform::ScopedLogCapture log;
};

TEST_F(CardGuaranteedPackScheduleTest, DurationTexts) {
    // A number without a unit means hours, the unit's case and surrounding spaces are ignored, and
    // fractions and exponents work: "1.5d" is 36 hours and "1e1h" is 10. Zero, negative, infinite
    // and overlarge values fail, as do a missing number and a decimal comma.
    const struct {
        const char* text;
        bool ok;
        TimeSpan expected;
    } cases[] = {
        {"24", true, TimeSpan::FromHours(24)},
        {"24h", true, TimeSpan::FromHours(24)},
        {" 24H ", true, TimeSpan::FromHours(24)},
        {"1.5d", true, TimeSpan::FromHours(36)},
        {"2D", true, TimeSpan::FromDays(2)},
        {"2d", true, TimeSpan::FromDays(2)},
        {"90m", true, TimeSpan::FromMinutes(90)},
        {"45s", true, TimeSpan::FromSeconds(45)},
        {"1e1h", true, TimeSpan::FromHours(10)},
        {"0h", false, {}},
        {"-5", false, {}},
        {"", false, {}},
        {"h", false, {}},
        {"1,5d", false, {}},
        {"infh", false, {}},
        {"1e30d", false, {}},
    };
    for (const auto& c : cases) {
        TimeSpan duration;
        EXPECT_EQ(Schedule::TryParseDuration(c.text, duration), c.ok) << "'" << c.text << "'";
        // The output is compared only on success; what a failed parse leaves in it is not fixed by
        // this test.
        if (c.ok) {
            EXPECT_EQ(duration, c.expected) << "'" << c.text << "'";
        }
    }
}

TEST_F(CardGuaranteedPackScheduleTest, MonthDayTextsAndTheirExactErrors) {
    // "2-31" is valid at this stage because the parser does not know which calendar month index 2
    // stands for; the real month length is checked once the season is known. The eleven-digit
    // month does not fit a 32-bit int and must fail rather than wrap round.
    const struct {
        const char* text;
        int month, day;  // 0: invalid
    } cases[] = {{"1-15", 1, 15}, {"2-31", 2, 31}, {"12-1", 12, 1},        {"1-0", 0, 0},  {"0-5", 0, 0},
                 {"-3", 0, 0},    {"3-", 0, 0},    {"1-32", 0, 0},         {"1-1a", 0, 0}, {"+1-2", 0, 0},
                 {"1- 2", 0, 0},  {"1-2-3", 0, 0}, {"99999999999-1", 0, 0}};
    const DateTime start = At(2026, 3, 1), end = At(2026, 6, 30, 23, 59, 59);
    for (const auto& c : cases) {
        log->Clear();
        // Starting from -1, which no valid text yields, shows that a successful parse writes both
        // outputs.
        int month = -1, day = -1;
        EXPECT_EQ(Schedule::TryParseSeasonMonthDay(c.text, month, day), c.month != 0) << c.text;
        if (c.month) {
            EXPECT_EQ(month, c.month) << c.text;
            EXPECT_EQ(day, c.day) << c.text;
            continue;
        }
        // The duration is valid, so the start text is the only possible reason for the failure and
        // for the logged error.
        Schedule::CycleData cycle{c.text, "24h"};
        CardGuaranteedPackCycleDay built;
        EXPECT_FALSE(Schedule::TryBuildCycleDay(&cycle, start, end, built));
        EXPECT_TRUE(
            log->Contains(platform::LogType::Error,
                          std::string("[CardGuaranteedPack] startEventTime sai format: '") + c.text + "'"))
            << c.text;
    }
    log->Clear();
    // The reverse case: a good start text with a zero duration. The error names the cycle by its
    // start text and quotes the duration.
    Schedule::CycleData badDuration{"1-2", "0h"};
    CardGuaranteedPackCycleDay built;
    EXPECT_FALSE(Schedule::TryBuildCycleDay(&badDuration, start, end, built));
    EXPECT_TRUE(log->Contains(platform::LogType::Error,
                              "[CardGuaranteedPack] duration sai format ở cycle '1-2': '0h'"));
}

// A season from 15 March 10:00 to 14 June 18:00: month index 1 is March.
TEST_F(CardGuaranteedPackScheduleTest, DaysResolveAgainstTheSeasonsFirstMonthAndAreClippedToIt) {
    const DateTime start = At(2026, 3, 15, 10), end = At(2026, 6, 14, 18);
    const struct {
        const char* text;
        bool ok;
        DateTime from, to;
    } cases[] = {
        {"1-10", false, {}, {}},                                           // before the season start
        {"1-15", true, At(2026, 3, 15, 10), At(2026, 3, 15, 23, 59, 59)},  // from the start, not midnight
        {"2-10", true, At(2026, 4, 10), At(2026, 4, 10, 23, 59, 59)},
        {"2-31", false, {}, {}},                               // April has 30 days: no log
        {"4-14", true, At(2026, 6, 14), At(2026, 6, 14, 18)},  // the last day ends at the season end
        {"4-15", false, {}, {}},                               // after the season end
    };
    for (const auto& c : cases) {
        log->Clear();
        Schedule::CycleData cycle{c.text, "24h"};
        CardGuaranteedPackCycleDay day;
        ASSERT_EQ(Schedule::TryBuildCycleDay(&cycle, start, end, day), c.ok) << c.text;
        // A well-formed day that does not exist or lies outside the season is skipped without an
        // error, unlike a malformed text. "1-10", "2-31" and "4-15" all take this quiet path.
        EXPECT_EQ(log->Count(platform::LogType::Error), 0) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(day.ActivationStart, c.from) << c.text;
        // The activation end is the day's last second or the season end, whichever comes first:
        // 23:59:59 on 10 April, but 18:00 on 14 June.
        EXPECT_EQ(day.ActivationEnd, c.to) << c.text;
        EXPECT_EQ(day.Key(), c.text);
    }
    // February has no 30th: a season starting in January never resolves 2-30.
    DateTime date;
    EXPECT_FALSE(Schedule::TryResolveSeasonDate(At(2026, 1, 20), 2, 30, date));
    // 2028 is a leap year, so month index 2 of a January season does have a 29th.
    ASSERT_TRUE(Schedule::TryResolveSeasonDate(At(2028, 1, 20), 2, 29, date));
    EXPECT_EQ(date, At(2028, 2, 29));
    // Index 1 is November, so index 3 is month 11 + 3 - 1 = 13, which is January of the following
    // year.
    ASSERT_TRUE(Schedule::TryResolveSeasonDate(At(2026, 11, 20), 3, 5, date));
    EXPECT_EQ(date, At(2027, 1, 5)) << "month indexes run across the year end";
}

TEST_F(CardGuaranteedPackScheduleTest, TodaysCycleDaySkipsBadCyclesAndTakesTheFirstListed) {
    const DateTime start = At(2026, 3, 1), end = At(2026, 6, 30, 23, 59, 59);
    // The first entry has a bad start and the second a bad duration, so the "2h" entry is the
    // first usable one for 1-5 and hides the "5h" entry after it.
    const std::string json =
        Lifecycle({{"1-1a", "24h"}, {"1-5", "nope"}, {"1-5", "2h"}, {"1-5", "5h"}, {"1-6", "3d"}});
    // The whole calendar day counts, from midnight to 23:59:59. The duration does not stretch it:
    // 1-6 carries "3d", yet 7 March is no cycle day, because the duration only sets how long an
    // opened window runs.
    const struct {
        DateTime now;
        bool found;
        const char* key;
        TimeSpan duration;
    } cases[] = {
        {At(2026, 3, 5), true, "1-5", TimeSpan::FromHours(2)},
        {At(2026, 3, 5, 23, 59, 59), true, "1-5", TimeSpan::FromHours(2)},
        {At(2026, 3, 6), true, "1-6", TimeSpan::FromDays(3)},
        {At(2026, 3, 4, 23, 59, 59), false, "", {}},
        {At(2026, 3, 7), false, "", {}},
    };
    for (const auto& c : cases) {
        CardGuaranteedPackCycleDay day;
        ASSERT_EQ(Schedule::TryGetCycleDayAt(json, kId, start, end, c.now, day), c.found) << c.now.ToString();
        if (!c.found) continue;
        EXPECT_EQ(day.Key(), c.key);
        EXPECT_EQ(day.Duration, c.duration);
    }
    const auto all = Schedule::BuildCycleDays(json, kId, start, end);
    // Two of the five entries are unreadable. Both remaining 1-5 entries are kept, since
    // duplicates are not merged here; only the lookup for a given moment picks the first.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].Key(), "1-5");
    EXPECT_EQ(all[2].Key(), "1-6");
}

TEST_F(CardGuaranteedPackScheduleTest, LifecycleTextsAndTheParseOnceCache) {
    std::vector<Schedule::CycleData> cycles;
    EXPECT_FALSE(Schedule::TryGetCycles("", kId, cycles));
    EXPECT_FALSE(Schedule::TryGetCycles("{not json", kId, cycles));
    EXPECT_FALSE(Schedule::TryGetCycles("{not json", kId, cycles));
    // Readable JSON with an empty cycle list still counts as a failure.
    EXPECT_FALSE(
        Schedule::TryGetCycles(R"({"eventId": "gold_card_pack_lifecycle", "cycles": []})", kId, cycles));
    // A lifecycle without an eventId is accepted even though an id is expected; only an id that is
    // present and different is refused.
    EXPECT_TRUE(
        Schedule::TryGetCycles(R"({"cycles": [{"startEventTime": "1-2", "duration": "1"}]})", kId, cycles));
    EXPECT_EQ(cycles.size(), 1u);
    EXPECT_TRUE(Schedule::TryGetCycles(Lifecycle({{"1-2", "1"}}), "", cycles))
        << "no expected id: any id goes";
    // Six calls give four parses: the empty text is never parsed, and the second "{not json" is
    // answered from the cache, so failures are remembered too.
    EXPECT_EQ(Schedule::ParseCount(), 4) << "the unreadable text is parsed once";

    // Another event's id: refused with one warning per call.
    const std::string other = Lifecycle({{"1-2", "1"}}, "gold_card_pack");
    log->Clear();
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(Schedule::TryGetCycles(other, kId, cycles));
        CardGuaranteedPackCycleDay day;
        EXPECT_FALSE(
            Schedule::TryGetCycleDayAt(other, kId, At(2026, 3, 1), At(2026, 4, 1), At(2026, 3, 2), day));
    }
    // Two rounds of two calls give four warnings. The id is therefore compared on every call, even
    // when the text itself comes from the cache.
    EXPECT_EQ(log->CountContaining("[CardGuaranteedPack] lifecycle eventId mismatch: expected "
                                   "'gold_card_pack_lifecycle', got 'gold_card_pack'"),
              4);
}

TEST_F(CardGuaranteedPackScheduleTest, UsedDaysWindowEndsAndOpenWindows) {
    CardGuaranteedPackCycleDay day;
    day.SeasonMonthIndex = 2;
    day.DayOfMonth = 10;
    const DateTime season = At(2026, 3, 15, 10);
    // The anchor is midnight on the first of the season's starting month, here 1 March for a start
    // on 15 March at 10:00. Stored with the key, it tells the same "2-10" in two seasons apart.
    const int64_t anchor = Schedule::GetSeasonMonthAnchor(season).Ticks();
    EXPECT_EQ(Schedule::GetSeasonMonthAnchor(season), At(2026, 3, 1));
    // A day is refused only when both the stored key and the stored anchor match; each of the next
    // two checks changes one of them.
    EXPECT_FALSE(Schedule::CanActivateCycleDay(day, "2-10", anchor, season));
    EXPECT_TRUE(Schedule::CanActivateCycleDay(day, "2-1", anchor, season)) << "'2-1' is not a prefix match";
    EXPECT_TRUE(Schedule::CanActivateCycleDay(day, "2-10",
                                              Schedule::GetSeasonMonthAnchor(At(2026, 1, 2)).Ticks(), season))
        << "the same key in an earlier season";

    const DateTime seasonEnd = At(2026, 4, 1);
    EXPECT_EQ(Schedule::GetActiveEnd(At(2026, 3, 20, 23), TimeSpan::FromHours(24), seasonEnd),
              At(2026, 3, 21, 23));
    // 12:00 plus 24 hours would be noon on 1 April, so the window is cut at the season end.
    EXPECT_EQ(Schedule::GetActiveEnd(At(2026, 3, 31, 12), TimeSpan::FromHours(24), seasonEnd), seasonEnd);
    // Adding the largest TimeSpan to a date would overflow, so the end must be limited without
    // relying on that sum.
    EXPECT_EQ(Schedule::GetActiveEnd(At(2026, 3, 31, 12), TimeSpan::MaxValue(), seasonEnd), seasonEnd);
    // The start is inclusive: a window is open at the very moment it begins.
    EXPECT_TRUE(Schedule::IsActiveWindowOpen(At(2026, 3, 1), At(2026, 3, 2), At(2026, 3, 1)));
    EXPECT_FALSE(Schedule::IsActiveWindowOpen(At(2026, 3, 1), At(2026, 3, 2), At(2026, 3, 2)))
        << "end exclusive";
}

}  // namespace
