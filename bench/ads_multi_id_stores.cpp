// What one accepted fill of the multi-id controller costs in its eCPM stores: the smoothed eCPM
// written and flushed, and (when it is a new highest) the highest eCPM too. Each write flushes
// the device store, so this is dominated by the store's transaction; the CPU time beside the
// wall time is the part that is ours. The read side (a bid's lookup of the run's value) is
// measured for contrast.
#include <benchmark/benchmark.h>

#include <memory>

#include "ads/multi_id/AdConfigV4.h"
#include "ads/multi_id/BidCalculatorV4.h"
#include "ads/multi_id/MaxEcpmStoreV4.h"
#include "ads/multi_id/UecpmStoreV4.h"
#include "platform/engine/Engine.h"
#include "support/BenchFolder.h"

namespace {

using NewSDKV4::AdIdV4;
using NewSDKV4::AdPlacementV4;

struct StoreBench {
    BenchFolder root;
    std::unique_ptr<platform::Engine> engine;
    StoreBench() { engine = std::make_unique<platform::Engine>(root.Options(false)); }
};

void BM_FillSmoothedEcpmSaved(benchmark::State& state) {
    StoreBench bench;
    NewSDKV4::UecpmStoreV4 store;
    float fill = 1;
    for (auto _ : state) {
        store.UpdateEcpm(AdPlacementV4::Inter, fill, 0.7f, true);
        fill = fill > 50 ? 1 : fill + 0.25f;
    }
}
BENCHMARK(BM_FillSmoothedEcpmSaved)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// Every fill a new highest: the worst case, two flushed writes per fill.
void BM_FillBothStoresNewHighest(benchmark::State& state) {
    StoreBench bench;
    NewSDKV4::UecpmStoreV4 uecpm;
    NewSDKV4::MaxEcpmStoreV4 max;
    max.BeginSession(true);
    float fill = 1;
    for (auto _ : state) {
        uecpm.UpdateEcpm(AdPlacementV4::Reward, fill, 0.7f, true);
        benchmark::DoNotOptimize(max.TryUpdate(fill));
        fill += 0.001f;
    }
}
BENCHMARK(BM_FillBothStoresNewHighest)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// A bid request: the run's smoothed eCPM and the formula, no store access after the first read.
void BM_BidFromRunValue(benchmark::State& state) {
    StoreBench bench;
    NewSDKV4::AdConfigV4::UpdateConfig(
        R"({"bid_high_id1_cache_ad_0": 1.2, "retry_multiplier_down_id1_cache_ad_0": [0.8, 0.5]})");
    NewSDKV4::UecpmStoreV4 uecpm;
    uecpm.UpdateEcpm(AdPlacementV4::Inter, 4, 0.7f, false);
    NewSDKV4::BidCalculatorV4 bids;
    int32_t failCount = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            bids.CalculateFinalBid(AdPlacementV4::Inter, AdIdV4::Id1, uecpm.GetUecpm(AdPlacementV4::Inter),
                                   failCount, 0));
        failCount = (failCount + 1) & 3;
    }
    NewSDKV4::AdConfigV4::ResetForTests();
}
BENCHMARK(BM_BidFromRunValue);

}  // namespace
