// Date arithmetic at the calendar's edges: a result past the last moment (or before the first)
// stands at that edge in the kind it was counted from, and each place says so once per run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/time/CalendarEnd.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

// The last tick the calendar can hold, marked as local time, as the expected result for local
// dates pushed past the end.
const DateTime kLastLocal(DateTime::MaxTicks, DateTimeKind::Local);

TEST(CalendarEndTest, AResultOffTheCalendarStandsAtItsEdgeInTheKindItCameFrom) {
    struct Case {
        const char* name;
        DateTime from;
        TimeSpan span;
        DateTime expected;
    };
    // One hour before the calendar ends, so a step of a day or a week overshoots while the exact
    // remainder still fits.
    const DateTime evening(9999, 12, 31, 23, 0, 0, DateTimeKind::Local);
    // The second case adds precisely what is left and reaches the last tick without overshooting.
    // In the last case, 2 January of year 1 minus two days would fall before the first day, so the
    // result is tick 0.
    const Case cases[] = {
        {"inside", DateTime(2026, 3, 1, 10, 0, 0, DateTimeKind::Utc), TimeSpan::FromDays(7),
         DateTime(2026, 3, 8, 10, 0, 0, DateTimeKind::Utc)},
        {"exactly to the last moment", evening, DateTime(DateTime::MaxTicks, DateTimeKind::Local) - evening,
         kLastLocal},
        {"a week past it", evening, TimeSpan::FromDays(7), kLastLocal},
        {"utc stays utc", DateTime(9999, 12, 27, 0, 0, 0, DateTimeKind::Utc), TimeSpan::FromDays(7),
         DateTime(DateTime::MaxTicks, DateTimeKind::Utc)},
        {"back before year one", DateTime(1, 1, 2, 0, 0, 0, DateTimeKind::Local), TimeSpan::FromDays(-2),
         DateTime(0, DateTimeKind::Local)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DateTime got = CalendarEnd::Add(c.from, c.span, [] { return std::string("test step"); });
        EXPECT_EQ(got, c.expected);
        // The kind is compared on its own, so a result with the right ticks but the wrong kind is
        // still caught.
        EXPECT_EQ(got.Kind(), c.expected.Kind());
    }
    // The calendar's own month and year steps.
    const DateTime december(9999, 12, 1, 0, 0, 0, DateTimeKind::Utc);
    // The step is passed as a callable because AddMonths itself runs off the calendar here:
    // December 9999 plus one month has no date. Clamped has to turn that into the edge, in the
    // kind of the starting date.
    EXPECT_EQ(CalendarEnd::Clamped(
                  december, [&] { return december.AddMonths(1); }, [] { return std::string("m"); }),
              DateTime(DateTime::MaxTicks, DateTimeKind::Utc));
    const DateTime november(9999, 11, 1, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(CalendarEnd::Clamped(
                  november, [&] { return november.AddMonths(1); }, [] { return std::string("m"); }),
              december);
    // Unix seconds: the last whole second of the calendar.
    EXPECT_EQ(CalendarEnd::LastUnixSecond, 253402300799);
    // 253402297200 is 3599 seconds before the last second, so this sum lands on it exactly. A
    // whole day from the same start is cut back to it, and the sum from 1770087600 is plain
    // addition.
    EXPECT_EQ(CalendarEnd::AddUnixSeconds(253402297200, 3599, [] { return std::string("u"); }), 253402300799);
    EXPECT_EQ(CalendarEnd::AddUnixSeconds(253402297200, 86400, [] { return std::string("u"); }),
              253402300799);
    EXPECT_EQ(CalendarEnd::AddUnixSeconds(1770087600, 86400, [] { return std::string("u"); }), 1770174000);
}

TEST(CalendarEndTest, EachPlaceWritesOneErrorLinePerEngineRun) {
    test::TempDir data;
    platform::ScopedLogCapture log;
    const DateTime evening(9999, 12, 31, 23, 0, 0, DateTimeKind::Local);
    int named = 0;
    // Each call overshoots the end by most of a day. All go through the same Add call, so only the
    // text tells one place from another.
    auto step = [&](const char* what) {
        return CalendarEnd::Add(evening, TimeSpan::FromDays(1), [&] {
            ++named;
            return std::string(what);
        });
    };
    // The engine is destroyed at the end of each round. Expecting two lines again in the second
    // round shows that the memory of reported places does not outlive the engine.
    for (int run = 0; run < 2; ++run) {
        platform::EngineOptions options;
        options.dataDir = data.path();
        auto engine = std::make_unique<platform::Engine>(options);
        log->Clear();
        step("[Test] the next day");
        // The repeated text adds no line, so three calls leave two.
        step("[Test] the next day");
        step("[Test] the day after");
        EXPECT_EQ(log->CountContaining("lies past the calendar's end"), 2) << "run " << run;
        EXPECT_TRUE(log->Contains(platform::LogType::Error, "[Test] the next day from 9999-12-31T23:00:00"));
    }
    // On the calendar the name is never made.
    named = 0;
    CalendarEnd::Add(DateTime(2026, 1, 1), TimeSpan::FromDays(1), [&] {
        ++named;
        return std::string();
    });
    EXPECT_EQ(named, 0);
}

}  // namespace
