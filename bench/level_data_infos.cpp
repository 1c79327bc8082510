// Look-ups in the analytics record's per-level list (LevelDataInfos) of a player who has played
// 5,000 level numbers, one entry each in the order first played (the list never shrinks), through
// the record's own calls:
//  - CountResult: a level's count read (the lose index of every level event); the arg says where
//    the entry sits: first, middle or last;
//  - CompensateMissing: a loss undone for a level number with no entry (the whole list walked,
//    nothing changed);
//  - AddPlay: the count made at every level start, on the last level played (the list's end).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "analytics/Metricove.h"

namespace {

constexpr int32_t kLevels = 5000;

std::unique_ptr<MetricoveData> PlayedRecord() {
    auto data = std::make_unique<MetricoveData>();
    data->LevelDataInfos.reserve(kLevels);
    for (int32_t level = 1; level <= kLevels; ++level)
        data->LevelDataInfos.push_back(LevelDataInfo{level, 1 + level % 3, 1, level % 3});
    return data;
}

// 0 first, 1 middle, 2 last.
int32_t LevelAt(int64_t where) {
    return where == 0 ? 1 : where == 1 ? kLevels / 2 : kLevels;
}

void BM_LevelDataInfosCountResult(benchmark::State& state) {
    auto data = PlayedRecord();
    const int32_t level = LevelAt(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(data->GetLevelDataCountResult(level, PlayResult::lose));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelDataInfosCountResult)->ArgName("first_middle_last")->DenseRange(0, 2);

void BM_LevelDataInfosCompensateMissing(benchmark::State& state) {
    auto data = PlayedRecord();
    for (auto _ : state) {
        data->CompensateLevelLose(kLevels + 1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelDataInfosCompensateMissing);

void BM_LevelDataInfosAddPlay(benchmark::State& state) {
    auto data = PlayedRecord();
    for (auto _ : state) {
        data->AddLevelData(kLevels, PlayResult::play);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelDataInfosAddPlay);

}  // namespace
