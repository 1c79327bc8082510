// The guaranteed card packs' cycle lookup: a lifecycle of 100 cycle days over a four-month season,
// 1,000 TryGetCycleDayAt calls per iteration at moments spread over the season. The text is parsed
// once (the cache); what is measured is the walk that every home entry and button tap repeats.
// "cold" clears the cache each iteration, so it adds one parse to the 1,000 calls.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "shop/offers/card_packs/CardGuaranteedPackSchedule.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

constexpr int kCycles = 100;
constexpr int kCalls = 1000;

std::string Lifecycle() {
    std::string json = R"({"eventId": "gold_card_pack_lifecycle", "cycles": [)";
    for (int i = 0; i < kCycles; ++i) {
        if (i) json += ",";
        const int month = 1 + i / 28;
        const int day = 1 + i % 28;
        json += R"({"startEventTime": ")" + std::to_string(month) + "-" + std::to_string(day) +
                R"(", "duration": "24h"})";
    }
    return json + "]}";
}

const DateTime kSeasonStart(2026, 3, 1, 0, 0, 0, DateTimeKind::Local);
const DateTime kSeasonEnd(2026, 6, 30, 23, 59, 59, DateTimeKind::Local);

void Lookups(benchmark::State& state, bool cold) {
    platform::Debug::SetLogEnabled(false);
    const std::string json = Lifecycle();
    const TimeSpan step = TimeSpan::FromSeconds((kSeasonEnd - kSeasonStart).TotalSeconds() / kCalls);
    CardGuaranteedPackSchedule::ClearCache();
    for (auto _ : state) {
        if (cold) CardGuaranteedPackSchedule::ClearCache();
        int found = 0;
        DateTime now = kSeasonStart;
        for (int i = 0; i < kCalls; ++i, now += step) {
            CardGuaranteedPackCycleDay day;
            found += CardGuaranteedPackSchedule::TryGetCycleDayAt(json, "gold_card_pack_lifecycle",
                                                                  kSeasonStart, kSeasonEnd, now, day);
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
    CardGuaranteedPackSchedule::ClearCache();
    platform::Debug::SetLogEnabled(true);
}

void BM_CardPackCycleDayAt_Cached(benchmark::State& state) {
    Lookups(state, false);
}
void BM_CardPackCycleDayAt_Cold(benchmark::State& state) {
    Lookups(state, true);
}

}  // namespace

BENCHMARK(BM_CardPackCycleDayAt_Cached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CardPackCycleDayAt_Cold)->Unit(benchmark::kMicrosecond);
