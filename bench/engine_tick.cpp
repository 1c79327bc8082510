// One frame of the engine with many live behaviours.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

struct Spinner : platform::Behaviour {
    float angle = 0;
    void Update() override { angle += 1.f; }
};

void BM_EngineTick(benchmark::State& state) {
    platform::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) platform::GameObject::Create("spinner")->AddComponent<Spinner>();
    engine.Tick();  // starts them
    for (auto _ : state) engine.Tick();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EngineTick)->Arg(10000);

}  // namespace
