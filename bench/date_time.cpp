// Cost of the round-trip ("o") texts that saves write and read for every stored date.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/TimeZoneInfo.h"

using namespace platform;

namespace {

// The 1,234,567 ticks of 100 ns add 0.1234567 s, so all seven fraction digits of an "o" text are
// in use: 2025-03-09T13:05:07.1234567.
const DateTime kClock = DateTime(2025, 3, 9, 13, 5, 7).AddTicks(1234567);

void FormatRoundTrip(benchmark::State& state, DateTimeKind kind) {
    // Pins local time to +07:00 for the run, so the Local case does not depend on the zone of the
    // machine.
    ScopedLocalTimeZone zone(TimeSpan(7, 0, 0));
    // Only the kind differs between the three captures; the clock reading stays 13:05:07, and the
    // "o" text ends in Z for Utc, in +07:00 for Local and in nothing for Unspecified.
    const DateTime value = DateTime::SpecifyKind(kClock, kind);
    for (auto _ : state) {
        std::string text = value.ToString("o");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK_CAPTURE(FormatRoundTrip, Utc, DateTimeKind::Utc);
BENCHMARK_CAPTURE(FormatRoundTrip, Local, DateTimeKind::Local);
BENCHMARK_CAPTURE(FormatRoundTrip, Unspecified, DateTimeKind::Unspecified);

void ParseRoundTrip(benchmark::State& state, DateTimeKind kind) {
    ScopedLocalTimeZone zone(TimeSpan(7, 0, 0));
    // The text is made once, before the loop, so the timing holds the parse alone.
    const std::string text = DateTime::SpecifyKind(kClock, kind).ToString("o");
    for (auto _ : state) {
        DateTime value = DateTime::ParseRoundTrip(text);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK_CAPTURE(ParseRoundTrip, Utc, DateTimeKind::Utc);
BENCHMARK_CAPTURE(ParseRoundTrip, Local, DateTimeKind::Local);
BENCHMARK_CAPTURE(ParseRoundTrip, Unspecified, DateTimeKind::Unspecified);

void ParseExactRoundTrip(benchmark::State& state) {
    ScopedLocalTimeZone zone(TimeSpan(7, 0, 0));
    const std::string text = DateTime::SpecifyKind(kClock, DateTimeKind::Utc).ToString("o");
    for (auto _ : state) {
        // Reads the same Utc text as the Utc capture above, but through the entry point that is
        // given its format.
        DateTime value = DateTime::ParseExact(text, "o");
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(ParseExactRoundTrip);

// A round-trip text that is not in the fixed shape takes the pattern path.
void ParseIsoWithoutFraction(benchmark::State& state) {
    ScopedLocalTimeZone zone(TimeSpan(7, 0, 0));
    const std::string text = "2025-03-09T13:05:07+07:00";
    for (auto _ : state) {
        DateTime value = DateTime::ParseRoundTrip(text);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(ParseIsoWithoutFraction);

void OffsetRoundTrip(benchmark::State& state) {
    // The offset travels with the value, so no local zone is pinned here.
    const DateTimeOffset value(kClock.Ticks(), TimeSpan(7, 0, 0));
    for (auto _ : state) {
        // Each iteration pays for both directions, a format and a parse.
        DateTimeOffset back = DateTimeOffset::ParseExact(value.ToString("o"), "o");
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(OffsetRoundTrip);

void FormatDayMark(benchmark::State& state) {
    for (auto _ : state) {
        // Gives 20250309.
        std::string text = kClock.ToString("yyyyMMdd");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(FormatDayMark);

}  // namespace
