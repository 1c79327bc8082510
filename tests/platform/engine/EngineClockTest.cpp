// The device clocks of an engine in fixed-step mode with a start instant.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/engine/Suspension.h"
#include "platform/engine/Time.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"

using namespace platform;

namespace {

int64_t SystemUtcTicks() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::UnixEpochTicks +
           std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

bool NearSystem(int64_t ticks) {
    return std::llabs(ticks - SystemUtcTicks()) < 60 * TimeSpan::TicksPerSecond;
}

class EngineClockTest : public ::testing::Test {
  protected:
    void TearDown() override { DeviceClock::Reset(); }
    const DateTime start{2026, 3, 1, 16, 59, 30, DateTimeKind::Utc};
};

TEST_F(EngineClockTest, FixedStepsMoveBothDeviceClocksWithUnscaledGameTime) {
    ScopedLocalTimeZone zone(TimeSpan(7, 0, 0));
    {
        EngineOptions options;
        options.clockStart = start;
        Engine engine(options);
        EXPECT_EQ(DateTime::UtcNow(), start);
        EXPECT_EQ(DeviceClock::TickCount64(), options.clockStartTickCount);

        // The time scale slows game time, not the device's clocks.
        Time::SetTimeScale(0.5f);
        engine.RunFrames(60 * 90);
        EXPECT_EQ(DateTime::UtcNow(), start.AddSeconds(90));
        EXPECT_EQ(DeviceClock::TickCount64(), options.clockStartTickCount + 90'000);
        EXPECT_NEAR(Time::timeAsDouble(), 45.0, 1e-6);

        // One long step (an idle wait) moves them as far; midnight passes in the local zone.
        engine.Tick(1800.0);
        EXPECT_EQ(DateTime::Now(), DateTime(2026, 3, 2, 0, 31, 0, DateTimeKind::Local));
        EXPECT_EQ(DeviceClock::TickCount64(), options.clockStartTickCount + 1'890'000);

        // What a test sets still applies on top: the player moves the clock back a day.
        DeviceClock::SetOffset(TimeSpan(-1, 0, 0, 0));
        engine.Tick(10.0);
        EXPECT_EQ(DateTime::UtcNow(), start.AddSeconds(1900).AddDays(-1));
        DeviceClock::Reset();
    }
    // The engine gone, the system's clocks again.
    EXPECT_FALSE(DeviceClock::IsFollowingSimulatedTime());
    EXPECT_TRUE(NearSystem(DeviceClock::UtcNowTicks()));
}

// An app suspended in the background: no frame runs, the device's clocks and the real time move on,
// scaled game time does not; the first frame back takes its usual step from there.
TEST_F(EngineClockTest, ASuspensionMovesTheClocksWithoutAFrame) {
    EngineOptions options;
    options.clockStart = start;
    Engine engine(options);
    engine.RunFrames(60);
    const int frames = Time::frameCount();
    const double gameTime = Time::timeAsDouble();
    const double realtime = Time::realtimeSinceStartupAsDouble();
    Suspend(engine, 300.0);
    EXPECT_EQ(Time::frameCount(), frames);
    EXPECT_EQ(Time::timeAsDouble(), gameTime);
    EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), realtime + 300.0, 1e-6);
    EXPECT_EQ(DateTime::UtcNow(), start.AddSeconds(301));
    EXPECT_EQ(DeviceClock::TickCount64(), options.clockStartTickCount + 301'000);
    engine.Tick();
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0 / 60.0, 1e-6);
    EXPECT_NEAR(Time::timeAsDouble(), gameTime + 1.0 / 60.0, 1e-6);
    // Nothing for no time, nor backwards.
    Suspend(engine, -5.0);
    EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), realtime + 300.0 + 1.0 / 60.0, 1e-6);
}

TEST_F(EngineClockTest, WithoutAStartOrInRealTimeTheDeviceClocksStayTheSystems) {
    struct Case {
        const char* name;
        bool withStart;
        bool realTime;
    };
    for (const Case& c : {Case{"no start", false, false}, Case{"real time", true, true}}) {
        SCOPED_TRACE(c.name);
        EngineOptions options;
        if (c.withStart) options.clockStart = start;
        options.realTime = c.realTime;
        Engine engine(options);
        engine.Tick(3600.0);
        Suspend(engine, 3600.0);
        EXPECT_FALSE(DeviceClock::IsFollowingSimulatedTime());
        EXPECT_TRUE(NearSystem(DeviceClock::UtcNowTicks()));
    }
}

}  // namespace
