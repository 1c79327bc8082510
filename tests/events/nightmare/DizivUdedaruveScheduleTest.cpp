// The Nightmare lifecycle text: only the first event counts, its start is read exactly and as
// UTC (the device runs at UTC+7 here), and any fault gives no window.
#include <gtest/gtest.h>

#include <string>

#include "events/nightmare/DizivUdedaruveSchedule.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeZoneInfo.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

// Builds a text with two events: the first has the given start and duration, the second is a valid
// one in 2030. The second matters in the fault cases, because a reader that skipped a bad first
// event would find it and return a window where none is expected. The duration is pasted in as raw
// JSON, so a case can pass an object or a bare 7.
std::string Lifecycle(const std::string& start, const std::string& duration) {
    return R"({"events":[{"realStartTime":")" + start + R"(","realDuration":)" + duration +
           R"(},{"realStartTime":"2030-01-01 00:00:00","realDuration":{"days":1}}]})";
}

using Phase = DizivUdedaruvePhase;

const DateTime kStart(2026, 11, 6, 0, 0, 0, DateTimeKind::Utc);

// The caller supplies the whole event here, so a case can leave out the duration or add looping
// fields, which Lifecycle does not allow.
std::string FirstEvent(const std::string& event) { return R"({"events":[)" + event + "]}"; }

class DizivUdedaruveScheduleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // With the device at UTC+7, a start wrongly read as local time would come out seven hours
        // early and fail the comparisons. The zone is static state, so TearDown clears it for the
        // next case.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
    }
    void TearDown() override { platform::TimeZoneInfo::SetLocal(nullptr); }
};

TEST_F(DizivUdedaruveScheduleTest, FirstEventGivesAUtcWindowAndAnyFaultGivesNone) {
    const DateTime start(2026, 11, 6, 10, 30, 15, DateTimeKind::Utc);
    struct Case {
        std::string text;
        bool ok;
        TimeSpan length;
    };
    // The durations add up by parts: 1 day, 2 hours, 3 minutes and 4 seconds are 93784 seconds.
    // The largest int32 is fine as seconds, about 68 years, but as days it runs past year 9999.
    // One more, 2147483648, no longer fits an int32.
    const Case cases[] = {
        {Lifecycle("2026-11-06 10:30:15", R"({"days":7,"hours":0,"minutes":0,"seconds":0})"), true, TimeSpan::FromDays(7)},
        {Lifecycle("2026-11-06 10:30:15", R"({"days":1,"hours":2,"minutes":3,"seconds":4})"), true,
         TimeSpan::FromSeconds(86400 + 7200 + 180 + 4)},
        {Lifecycle("2026-11-06 10:30:15", R"({"seconds":1})"), true, TimeSpan::FromSeconds(1)},
        {Lifecycle("2026-11-06 10:30:15", R"({"seconds":2147483647})"), true, TimeSpan::FromSeconds(2147483647.0)},
        {Lifecycle("2026-11-06 10:30:15", R"({"days":2147483647})"), false, {}},  // past the calendar's end
        // faults
        {"", false, {}},
        {"{not json", false, {}},
        {"[]", false, {}},
        {R"({"events":[]})", false, {}},
        {R"({"events":[{"realDuration":{"days":1}}]})", false, {}},
        {Lifecycle("2026-11-06T10:30:15", R"({"days":1})"), false, {}},
        {Lifecycle("2026-11-06 10:30", R"({"days":1})"), false, {}},
        {Lifecycle("2026-11-06 10:30:15Z", R"({"days":1})"), false, {}},
        {Lifecycle("2026-02-30 10:30:15", R"({"days":1})"), false, {}},
        {Lifecycle("2026-11-06 10:30:15", R"({})"), false, {}},
        {Lifecycle("2026-11-06 10:30:15", R"({"days":0,"hours":0})"), false, {}},
        {Lifecycle("2026-11-06 10:30:15", R"({"days":2,"hours":-1})"), false, {}},
        {Lifecycle("2026-11-06 10:30:15", R"({"days":"1"})"), false, {}},
        {Lifecycle("2026-11-06 10:30:15", R"({"days":1.5})"), false, {}},
        {Lifecycle("2026-11-06 10:30:15", R"({"days":2147483648})"), false, {}},
        {Lifecycle("2026-11-06 10:30:15", "7"), false, {}},
    };
    for (const Case& c : cases) {
        // Both outputs start at the current time, so finding MinValue after a failure shows that
        // the call itself reset the start and did not just leave it alone.
        DateTime s = DateTime::UtcNow(), e = DateTime::UtcNow();
        EXPECT_EQ(DizivUdedaruveSchedule::TryGetWindowUtc(c.text, s, e), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(s, DateTime::MinValue()) << c.text;
            continue;
        }
        EXPECT_EQ(s, start) << c.text;
        EXPECT_EQ(s.Kind(), DateTimeKind::Utc);
        EXPECT_EQ(e - s, c.length) << c.text;
    }
    // A start near the calendar's end whose duration would run past it is no window.
    DateTime s, e;
    EXPECT_FALSE(DizivUdedaruveSchedule::TryGetWindowUtc(Lifecycle("9999-12-30 00:00:00", R"({"days":5})"), s, e));
}

TEST_F(DizivUdedaruveScheduleTest, PhasesAtTheEdgesOfTheWindowOnAnyClockKind) {
    const std::string lifecycle = DizivUdedaruveService::DefaultLifecycle;
    // The start and the seven days repeat what the built-in lifecycle text holds, so a change to
    // that text has to be made here too.
    const DateTime end = kStart + TimeSpan::FromDays(7);
    struct Case {
        DateTime time;
        Phase phase;
    };
    // The start belongs to the window and the end does not, checked one tick to either side.
    // Midnight of an unspecified kind proves the UTC reading: taken as local time it would be
    // 17:00 UTC on 5 November, and the phase would be NotStarted.
    const Case cases[] = {
        {kStart - TimeSpan::FromTicks(1), Phase::NotStarted},
        {kStart, Phase::Active},
        {end - TimeSpan::FromTicks(1), Phase::Active},
        {end, Phase::Ended},
        // 06:59 local at UTC+7 is 23:59 UTC the day before; an unspecified time is UTC as it stands.
        {DateTime(2026, 11, 6, 6, 59, 0, DateTimeKind::Local), Phase::NotStarted},
        {DateTime(2026, 11, 6, 7, 0, 0, DateTimeKind::Local), Phase::Active},
        {DateTime(2026, 11, 6, 0, 0, 0, DateTimeKind::Unspecified), Phase::Active},
        {DateTime(2026, 11, 12, 23, 59, 59, DateTimeKind::Unspecified), Phase::Active},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DizivUdedaruveSchedule::GetPhase(lifecycle, c.time), c.phase) << c.time.ToString("o");
    }
    EXPECT_TRUE(DizivUdedaruveSchedule::HasEnded(lifecycle, end));
    EXPECT_FALSE(DizivUdedaruveSchedule::HasEnded(lifecycle, kStart));
}

TEST_F(DizivUdedaruveScheduleTest, DurationsAddUpAndLoopingNeverRepeatsTheWindow) {
    struct Case {
        std::string event;
        Phase atStartPlus36h;
    };
    // The probe is 36 hours after the start. A duration of 36 hours ends exactly there and gives
    // Ended, while one more second gives Active. Seven days minus one hour is still a positive
    // sum, yet it is Invalid: a negative part is refused by itself.
    const Case cases[] = {
        {R"({"realStartTime":"2026-11-06 00:00:00","realDuration":{"days":0,"hours":36}})", Phase::Ended},
        {R"({"realStartTime":"2026-11-06 00:00:00","realDuration":{"hours":36,"seconds":1}})", Phase::Active},
        {R"({"realStartTime":"2026-11-06 00:00:00","realDuration":{"days":7,"hours":-1}})", Phase::Invalid},
        {R"({"realStartTime":"2026-11-06T00:00:00","realDuration":{"days":7}})", Phase::Invalid},
        {R"({"realStartTime":"2026-11-06 00:00:00+07:00","realDuration":{"days":7}})", Phase::Invalid},
        {R"({"realStartTime":"2026-11-06 00:00:00"})", Phase::Invalid},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DizivUdedaruveSchedule::GetPhase(FirstEvent(c.event), kStart + TimeSpan::FromHours(36)),
                  c.atStartPlus36h)
            << c.event;
    }
    // A looping event with its interval is still one window: after its end it stays Ended.
    const std::string looping = FirstEvent(
        R"({"eventType":1,"realStartTime":"2026-11-06 00:00:00","realDuration":{"days":1},"isLooping":true,"loopInterval":{"days":2}})");
    // The parser keeps the looping fields so that callers can read them, although the phase below
    // takes no notice of them.
    const auto event = DizivUdedaruveSchedule::ParseFirstEvent(looping);
    ASSERT_TRUE(event.has_value());
    EXPECT_TRUE(event->isLooping);
    EXPECT_EQ(event->eventType, 1);
    ASSERT_TRUE(event->loopInterval.has_value());
    EXPECT_EQ(event->loopInterval->days, 2);
    // Day 1 is the window's own end. A repeat every two days from the start would be running on
    // days 2 and 30, and one that waits two days after the end would be running on days 3 and 30,
    // so either kind of loop would show up here.
    for (int day : {1, 2, 3, 30})
        EXPECT_EQ(DizivUdedaruveSchedule::GetPhase(looping, kStart + TimeSpan::FromDays(day)), Phase::Ended) << day;
    EXPECT_FALSE(DizivUdedaruveSchedule::ParseFirstEvent("").has_value());
    EXPECT_FALSE(DizivUdedaruveSchedule::ParseFirstEvent(R"({"events":[]})").has_value());
    // A field of the wrong type fails the whole parse; it does not fall back to a default event
    // type.
    EXPECT_FALSE(DizivUdedaruveSchedule::ParseFirstEvent(R"({"events":[{"eventType":"one"}]})").has_value());
}

}  // namespace
