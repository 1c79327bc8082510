// The card rush's lifecycle lookup on a cached text: the birthday days and the birthday box are
// read at every home start and by the session timer once a second. 1,000 TryGetActiveWindow calls
// per iteration at moments spread over a year, on a lifecycle of 24 cycles; the text is parsed
// once (the cache), so what is measured is the cache hit and the walk over the cycles. "cold"
// clears the cache each iteration, adding one parse to the 1,000 calls.
#include <benchmark/benchmark.h>

#include <string>

#include "events/cards/card_rush/CardRushLifecycleSchedule.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

constexpr int kCycles = 24;
constexpr int kCalls = 1000;

std::string Lifecycle() {
    std::string json = R"({"eventId":"card_rush_bd","cycles":[)";
    for (int i = 0; i < kCycles; ++i) {
        if (i) json += ",";
        const std::string day = std::to_string(1 + i / 2) + "-" + std::to_string(i % 2 ? 20 : 5);
        json += R"({"startEventTime":")" + day + R"(","endEventTime":")" + day + R"("})";
    }
    return json + "]}";
}

void Lookups(benchmark::State& state, bool cold) {
    platform::Debug::SetLogEnabled(false);
    const std::string json = Lifecycle();
    const DateTime first(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    const TimeSpan step = TimeSpan::FromSeconds(365.0 * 86400 / kCalls);
    CardRushLifecycleSchedule::ClearCache();
    int found = 0;
    for (auto _ : state) {
        if (cold) CardRushLifecycleSchedule::ClearCache();
        DateTime now = first;
        for (int i = 0; i < kCalls; ++i, now = now + step) {
            DateTime start;
            DateTime end;
            found += CardRushLifecycleSchedule::TryGetActiveWindow(json, now, start, end, true, "card_rush_bd");
        }
    }
    benchmark::DoNotOptimize(found);
    CardRushLifecycleSchedule::ClearCache();
    state.SetItemsProcessed(state.iterations() * kCalls);
}

void BM_CardRushLifecycleCached(benchmark::State& state) { Lookups(state, false); }
void BM_CardRushLifecycleCold(benchmark::State& state) { Lookups(state, true); }

}  // namespace

BENCHMARK(BM_CardRushLifecycleCached);
BENCHMARK(BM_CardRushLifecycleCold);
