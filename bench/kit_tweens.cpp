// The kit's own tween engine: many tweens ending in the same frame (each completes, is marked and
// its slot released after the stepping loop), and the pool doubling while tweens are made.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "ui_kit/kit/tween/Tween.h"
#include "ui_kit/kit/tween/TweenManager.h"

namespace {

// n float tweens of 0.5 s made together; two 0.25 s frames: the timed one is the second, in which
// every tween reports progress 1, completes and gives its slot back.
void BM_KitTweensEndingInOneFrame(benchmark::State& state) {
    platform::Engine engine;
    const auto count = static_cast<int>(state.range(0));
    std::int64_t completed = 0;
    float sink = 0.f;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < count; ++i)
            kit::Tween::Lerp(0.f, 1.f, 0.5f, [&sink](float v) { sink += v; })
                .Ease(kit::Ease::EaseOutQuad)
                .OnComplete([&completed] { ++completed; });
        engine.Tick(0.25);
        state.ResumeTiming();
        engine.Tick(0.25);
    }
    benchmark::DoNotOptimize(sink);
    if (kit::TweenManager::Instance()->ActiveCount() != 0 || completed != state.iterations() * count)
        state.SkipWithError("not every tween ended in its frame");
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["pool"] = kit::TweenManager::Instance()->Capacity();
}
BENCHMARK(BM_KitTweensEndingInOneFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A fresh manager of 10 slots takes n tweens at once: from 10 it doubles to 20, 40, ... 16,384 for
// 10,000, moving the records and callback lists each time; then one frame steps them all.
void BM_KitTweenPoolDoublingUnderLoad(benchmark::State& state) {
    platform::Engine engine;
    const auto count = static_cast<int>(state.range(0));
    float sink = 0.f;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) kit::Tween::Progress(1.f, [&sink](float p) { sink += p; });
        engine.Tick(0.25);
        state.PauseTiming();
        platform::Object::DestroyImmediate(&kit::TweenManager::Instance()->gameObject());
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_KitTweenPoolDoublingUnderLoad)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
