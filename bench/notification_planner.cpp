// The plan built while the game goes to the background, with 0, 50, 500 and 5,000 candidates in
// dense short windows over the plan's month: every slot scans the list and many slots are pulled
// forward, the planner's worst case. The 500 case must stay well under 50 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "notifications/NotificationPlanner.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;

PlannerInput DenseInput(int64_t count) {
    PlannerInput input;
    input.Exit = DateTime(2027, 3, 1, 7, 30, 0, platform::DateTimeKind::Local);
    input.Seed = 90102;
    uint64_t state = 12345;
    const auto next = [&state](uint64_t bound) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return (state >> 33) % bound;
    };
    for (int64_t i = 0; i < count; ++i) {
        NotificationCandidate c;
        c.Id = "bench_" + std::to_string(i);
        c.Tier = static_cast<NotificationTier>(next(7));
        c.EligibleFrom = input.Exit + TimeSpan(static_cast<int64_t>(next(30 * 24 * 60)) * TimeSpan::TicksPerMinute);
        c.EligibleUntil = c.EligibleFrom + TimeSpan(static_cast<int64_t>(30 + next(150)) * TimeSpan::TicksPerMinute);
        c.EventEnd = c.EligibleUntil + TimeSpan(static_cast<int64_t>(next(72)) * TimeSpan::TicksPerHour);
        if (next(2) == 0) c.OnceKey = "key_" + std::to_string(next(static_cast<uint64_t>(count)));
        c.Title = "Title " + c.Id;
        c.Body = "Body " + c.Id;
        input.Candidates.push_back(std::move(c));
    }
    return input;
}

void BM_Plan(benchmark::State& state) {
    const PlannerInput input = DenseInput(state.range(0));
    for (auto _ : state) {
        auto plan = NotificationPlanner::Plan(input);
        benchmark::DoNotOptimize(plan);
    }
}
BENCHMARK(BM_Plan)->Arg(0)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
