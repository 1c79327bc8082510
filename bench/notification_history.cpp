// The notification history of a long-lived install: 10,000 used once keys, two weeks of
// deliveries, and a full plan of 60 to reconcile, as every entry and pause does; then its save, and
// the load of the next start.
#include <benchmark/benchmark.h>

#include <string>

#include "notifications/LocalNotificationHistory.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;

const DateTime kNow(2026, 6, 15, 12, 0, 0, platform::DateTimeKind::Local);

LocalNotificationHistory LongLived() {
    LocalNotificationHistory history;
    for (int i = 0; i < 10'000; ++i) history.onceKeys.push_back("ws_d2_" + std::to_string(638'000'000'000'000'000 + i));
    for (int i = 0; i < 28; ++i) {
        const int64_t ticks = (kNow - TimeSpan::FromHours(12.0 * (28 - i))).Ticks();
        history.delivered.push_back({ticks, i % 2 ? 8 : 3, "random_" + std::to_string(i % 7 + 1),
                                     i % 2 ? "" : "card_" + std::to_string(i)});
    }
    std::vector<PlannedNotification> plan;
    for (int i = 0; i < 60; ++i) {
        PlannedNotification p;
        p.id = "random_" + std::to_string(i % 7 + 1);
        p.tier = i % 3 ? 8 : 3;
        // A third of the plan is due by the next entry; the rest lies ahead.
        p.fireTimeTicks = (kNow + TimeSpan::FromHours(8.0 * (i - 20))).Ticks();
        p.onceKey = i % 3 ? "" : "keys_d3_" + std::to_string(i);
        p.title = "A title of a usual length";
        p.body = "A body of a usual length, somewhat longer than its title";
        plan.push_back(p);
    }
    history.SetPlanned(plan);
    return history;
}

void BM_HistoryMergeAndSave(benchmark::State& state) {
    const LocalNotificationHistory start = LongLived();
    LocalNotificationHistory history;
    for (auto _ : state) {
        // The copy (and the last round's history) outside the timing.
        state.PauseTiming();
        history = start;
        state.ResumeTiming();
        history.MergeDelivered(kNow);
        std::string text = history.ToJson();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_HistoryMergeAndSave)->Unit(benchmark::kMicrosecond);

void BM_HistorySave(benchmark::State& state) {
    LocalNotificationHistory history = LongLived();
    history.MergeDelivered(kNow);
    for (auto _ : state) {
        std::string text = history.ToJson();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_HistorySave)->Unit(benchmark::kMicrosecond);

void BM_HistoryLoad(benchmark::State& state) {
    const std::string text = LongLived().ToJson();
    for (auto _ : state) {
        LocalNotificationHistory history = LocalNotificationHistory::FromJson(text);
        benchmark::DoNotOptimize(history);
    }
}
BENCHMARK(BM_HistoryLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
