/*
 * Tests two guards against a changed device clock, and the week parity helper. The device's UTC
 * clock and its tick count are simulated separately: moving UTC alone stands for a player changing
 * the clock, while moving both along with the engine stands for time that really passed. Start-up
 * through TimeCheatValidator records the login time and the forward guard's anchors in the device
 * store, and later queries compare the clocks with them. Static guard state and the simulated
 * clocks are reset around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/time/TimeCheatValidator.h"
#include "framework/time/TimeCheatingDetector.h"
#include "framework/time/WeekParityUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

// Gives each test an engine with its own data directory and a device clock that stands still until
// the test moves it.
class ClockGuardsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 1, 12, 0, 0, DateTimeKind::Utc));
        // This starting tick count, in milliseconds, turns up again as lastMonoMillis in the
        // stored anchors.
        platform::DeviceClock::SetTickCount64(5'000'000);
        TimeCheatingDetector::ResetForTests();
        TimeCheatValidator::ResetForTests();
    }
    void TearDown() override {
        // The guards and the device clock keep static state, which would otherwise leak into the
        // next test.
        TimeCheatingDetector::ResetForTests();
        TimeCheatValidator::ResetForTests();
        platform::DeviceClock::Reset();
    }
    platform::DeviceStore& Store() { return *engine->Store(); }
    // Real time and both device clocks move on together.
    void Pass(double seconds) {
        // Pass(600) moves UTC by 600 seconds, the tick count by 600,000 milliseconds and the
        // engine by 600 seconds, so no clock drifts from another. Calling Advance alone creates
        // the drift.
        platform::DeviceClock::Advance(TimeSpan::FromSeconds(seconds));
        platform::DeviceClock::AdvanceTickCount(static_cast<int64_t>(seconds * 1000));
        engine->Tick(seconds);
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
};

TEST_F(ClockGuardsTest, BackwardGuardNeedsMoreThan180Seconds) {
    EXPECT_FALSE(TimeCheatingDetector::IsCheatingTimeBackward());  // not initialized
    TimeCheatValidator::AutoInitialize();
    // The stored text has to be exactly this one-field record, with the same login time the
    // detector holds in memory.
    EXPECT_EQ(Store().GetString(TimeCheatingDetector::PrefKey, ""),
              "{\"sessionLoginTime\":" + std::to_string(TimeCheatingDetector::LoginTime()) + "}");
    Pass(600);
    EXPECT_FALSE(TimeCheatValidator::IsCheatingTime());

    struct Case {
        int backSeconds;
        bool cheating;
    };
    // The limit is strict: 180 seconds back is tolerated and 181 is not. Login was at 12:00:00 and
    // the clock now reads 12:10:00, so 181 seconds back gives 12:06:59, still after login. The
    // guard must therefore count the real time passed since login as well as the login time.
    for (const Case& c : {Case{600, true}, Case{120, false}, Case{181, true}, Case{180, false}}) {
        SCOPED_TRACE(c.backSeconds);
        platform::DeviceClock::Advance(TimeSpan::FromSeconds(-c.backSeconds));
        EXPECT_EQ(TimeCheatingDetector::IsCheatingTimeBackward(), c.cheating);
        EXPECT_EQ(TimeCheatValidator::IsCheatingTime(), c.cheating);
        // Undoing the shift starts the next case without drift. As 120 follows 600 and must be
        // accepted, a detection may not stick.
        platform::DeviceClock::Advance(TimeSpan::FromSeconds(c.backSeconds));
    }
    EXPECT_TRUE(log->Contains(platform::LogType::Log, "Current Login Time: "));
}

TEST_F(ClockGuardsTest, ForwardGuardNeedsMoreThanTwoHoursOfDrift) {
    TimeCheatValidator::AutoInitialize();
    // Five hours is well over the two-hour limit, but UTC and the tick count moved together, so
    // the difference between them stays zero.
    Pass(5 * 3600);  // time that really passed is no drift
    EXPECT_FALSE(TimeCheatValidator::IsCheatingForward());

    platform::DeviceClock::Advance(TimeSpan::FromHours(1));
    EXPECT_FALSE(TimeCheatValidator::IsCheatingForward());
    platform::DeviceClock::Advance(TimeSpan::FromHours(2));  // 3 hours ahead
    EXPECT_TRUE(TimeCheatValidator::IsCheatingForward());
    EXPECT_TRUE(TimeCheatValidator::IsCheatingTime());
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "[TimeCheatValidator] Phát hiện người chơi TUA NHANH thời gian!"));
    platform::DeviceClock::Advance(TimeSpan::FromHours(-3));  // moved back: cleared
    // The result follows the present drift: an earlier detection neither sticks nor moves the
    // anchors.
    EXPECT_FALSE(TimeCheatValidator::IsCheatingForward());

    platform::DeviceClock::Advance(TimeSpan::FromHours(3));
    // The tick count is now below the 5,000,000 it started from, so elapsed time can't be measured
    // against the anchor. The guard reports no cheating, although UTC is three hours ahead.
    platform::DeviceClock::SetTickCount64(60'000);  // the phone restarted
    EXPECT_FALSE(TimeCheatValidator::IsCheatingForward());
}

TEST_F(ClockGuardsTest, StartUpRunsOnceAndUnreadableRecordsCountAsAbsent) {
    // Start-up has to get past an unreadable login record and still write the forward anchors.
    Store().SetString(TimeCheatingDetector::PrefKey, "{not json");
    TimeCheatValidator::AutoInitialize();
    const std::string anchors = Store().GetString(TimeCheatValidator::PREF_KEY_FORWARD_CHEAT, "");
    EXPECT_NE(anchors.find("\"lastMonoMillis\":5000000"), std::string::npos);
    // A minute passes first, so a second start-up that did record again would store a different
    // tick count and be noticed.
    Pass(60);
    TimeCheatValidator::AutoInitialize();  // the second call does nothing
    EXPECT_EQ(Store().GetString(TimeCheatValidator::PREF_KEY_FORWARD_CHEAT, ""), anchors);
    EXPECT_EQ(log->CountContaining("Initilize TimeCheatingDetector"), 1);

    // Empty text, broken JSON, a non-object and a record of zeros all have to count as no anchor.
    for (const char* stored : {"", "{not json", "[]", "{\"lastUtcTicks\":0,\"lastMonoMillis\":0}"}) {
        SCOPED_TRACE(stored);
        Store().SetString(TimeCheatValidator::PREF_KEY_FORWARD_CHEAT, stored);
        // Three days is far over the limit, so the answer is false only because there is nothing
        // to compare with.
        platform::DeviceClock::Advance(TimeSpan::FromDays(3));
        EXPECT_FALSE(TimeCheatValidator::IsCheatingForward());
    }
    Store().SetString(TimeCheatingDetector::PrefKey, "{not json");
    EXPECT_EQ(TimeCheatingDetector::LoadData().sessionLoginTime, 0);
}

// Weeks start on Monday, so Sunday 8 March goes back six days to 2 March. The time of day is
// dropped.
TEST(WeekParityUtilsTest, MondaysAndParities) {
    // 2026-03-02 is a Monday.
    EXPECT_EQ(WeekParityUtils::GetMonday(DateTime(2026, 3, 8, 23, 30, 0)), DateTime(2026, 3, 2));  // Sunday
    EXPECT_EQ(WeekParityUtils::GetMonday(DateTime(2026, 3, 2, 8, 0, 0)), DateTime(2026, 3, 2));
    EXPECT_EQ(WeekParityUtils::GetMonday(DateTime(2026, 3, 7)), DateTime(2026, 3, 2));  // Saturday

    // Weeks are counted between Mondays, not from the base day itself: 9 March is only five days
    // after this Wednesday but already in the next week.
    const DateTime base(2026, 3, 4, 0, 0, 0, DateTimeKind::Utc);  // a Wednesday
    struct Case {
        DateTime date;
        bool isBaseEven;
        int parity;
    };
    // 11 February belongs to the week of 9 February, three weeks before that of 2 March. An odd
    // distance backwards must still give 1 and not -1.
    const Case cases[] = {
        {DateTime(2026, 3, 8, 12, 0, 0, DateTimeKind::Utc), true, 0},   // same week, on its Sunday
        {DateTime(2026, 3, 2, 0, 0, 0, DateTimeKind::Utc), false, 1},   // same week, base odd
        {DateTime(2026, 3, 9, 0, 0, 0, DateTimeKind::Utc), true, 1},    // one week on
        {DateTime(2026, 3, 16, 0, 0, 0, DateTimeKind::Utc), true, 0},   // two weeks on
        {DateTime(2026, 2, 11, 0, 0, 0, DateTimeKind::Utc), true, 1},   // three weeks before
        {DateTime(2026, 2, 11, 0, 0, 0, DateTimeKind::Utc), false, 0},  // three weeks before, base odd
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.ToString("o") + (c.isBaseEven ? " even" : " odd"));
        EXPECT_EQ(WeekParityUtils::GetWeekParity(c.date, base, c.isBaseEven), c.parity);
        EXPECT_EQ(WeekParityUtils::IsWeekEven(c.date, base, c.isBaseEven), c.parity == 0);
    }

    // A local date is counted in UTC: 03:00 on Monday at +07:00 is still Sunday there.
    platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
    // That moment is 20:00 UTC on Sunday 8 March, the base's own week, so parity 0. Read without
    // conversion it would be 9 March and give 1.
    EXPECT_EQ(WeekParityUtils::GetWeekParity(DateTime(2026, 3, 9, 3, 0, 0, DateTimeKind::Local), base, true), 0);
    // The base keeps its clock reading: relabelled, not converted.
    EXPECT_EQ(WeekParityUtils::GetWeekParity(DateTime(2026, 3, 9, 12, 0, 0, DateTimeKind::Utc),
                                             DateTime(2026, 3, 9, 3, 0, 0, DateTimeKind::Local), true),
              0);
    // The local zone is a process-wide setting and this test has no fixture to restore it.
    platform::TimeZoneInfo::SetLocal(nullptr);
}

}  // namespace
