// The Nightmare lifecycle text: only the first event counts, its start is read exactly and as
// UTC (the device runs at UTC+7 here), and any fault gives no window.
#include <gtest/gtest.h>

#include <string>

#include "events/nightmare/DizivUdedaruveSchedule.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeZoneInfo.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

std::string Lifecycle(const std::string& start, const std::string& duration) {
    return R"({"events":[{"realStartTime":")" + start + R"(","realDuration":)" + duration +
           R"(},{"realStartTime":"2030-01-01 00:00:00","realDuration":{"days":1}}]})";
}

class DizivUdedaruveScheduleTest : public ::testing::Test {
  protected:
    void SetUp() override {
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

}  // namespace
