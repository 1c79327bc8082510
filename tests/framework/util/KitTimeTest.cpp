#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/util/KitTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;

// The device at +07:00, its wall clock frozen where each case puts it.
class KitTimeTest : public ::testing::Test {
  protected:
    void TearDown() override { DeviceClock::Reset(); }

    // Freezes the device clock at a local reading.
    static void SetLocalNow(const DateTime& local) {
        DeviceClock::SetUtcNow(DateTime::SpecifyKind(local - TimeSpan(7, 0, 0), DateTimeKind::Utc));
    }

    platform::ScopedLocalTimeZone zone{TimeSpan(7, 0, 0)};
};

TEST_F(KitTimeTest, UnixSecondsCountTheLocalClockReading) {
    SetLocalNow(DateTime(2026, 3, 2, 0, 0, 0));
    EXPECT_EQ(KitTime::Now(), DateTime(2026, 3, 2, 0, 0, 0));
    EXPECT_EQ(KitTime::RealNow(), KitTime::Now());
    // Local midnight, not the UTC instant (which is 7 hours earlier).
    const int64_t localMidnight = 1772409600;  // 2026-03-02 00:00:00 as a plain reading
    EXPECT_EQ(KitTime::NowUnixTime(), localMidnight);
    EXPECT_EQ(KitTime::GetDateTime(localMidnight), DateTime(2026, 3, 2));
    EXPECT_EQ(KitTime::GetDateTime(0), DateTime(1970, 1, 1));

    // Cut to 32 signed bits: a reading after January 2038 wraps negative.
    const int64_t full = (DateTime(2040, 1, 1).Ticks() - DateTime(1970, 1, 1).Ticks()) / TimeSpan::TicksPerSecond;
    EXPECT_EQ(KitTime::GetUnixTime(DateTime(2040, 1, 1)), static_cast<int64_t>(static_cast<int32_t>(full)));
    EXPECT_LT(KitTime::GetUnixTime(DateTime(2040, 1, 1)), 0);
}

TEST_F(KitTimeTest, NewDayAndSecondsToMidnightFollowTheLocalDate) {
    struct Case {
        DateTime now;
        DateTime stamp;
        bool newDay;
    };
    const std::vector<Case> cases = {
        {DateTime(2026, 3, 2, 10, 0, 0), DateTime(2026, 3, 1, 23, 59, 59), true},
        {DateTime(2026, 3, 2, 10, 0, 0), DateTime(2026, 3, 2, 0, 0, 0), false},
        {DateTime(2026, 3, 2, 10, 0, 0), DateTime(2026, 3, 3, 8, 0, 0), false},  // later: clock set back
        // One second before midnight the test already looks at tomorrow.
        {DateTime(2026, 3, 2, 23, 59, 59), DateTime(2026, 3, 2, 8, 0, 0), true},
    };
    for (const auto& c : cases) {
        SetLocalNow(c.now);
        EXPECT_EQ(KitTime::IsNewDay(KitTime::GetUnixTime(c.stamp)), c.newDay) << c.now.ToString("o");
    }

    SetLocalNow(DateTime(2026, 3, 2, 23, 59, 30));
    EXPECT_EQ(KitTime::GetSecondsUntilNextDay(), 30);
    SetLocalNow(DateTime(2026, 3, 2, 0, 0, 0));
    EXPECT_EQ(KitTime::GetSecondsUntilNextDay(), 86400);
}

TEST_F(KitTimeTest, FixedDurationTexts) {
    EXPECT_EQ(KitTime::FormatSecondAsTime_HHMMSS(3725), "01:02:05");
    EXPECT_EQ(KitTime::FormatSecondAsTime_HHMMSS(90000), "01:00:00");  // days dropped
    EXPECT_EQ(KitTime::FormatSecondAsTime_MMSS(int32_t{3725}), "02:05");  // hours dropped
    EXPECT_EQ(KitTime::FormatSecondAsTime_MMSS(int64_t{59}), "00:59");
    EXPECT_EQ(KitTime::FormatSecondAsTime_HHMM(3725), "1H 02M ");
    EXPECT_EQ(KitTime::FormatSecondAsTime_HHMM(90000), "25H 00M ");
}

}  // namespace
