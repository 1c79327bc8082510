// One frame of the engine with many live behaviours.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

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

// A frame where most behaviours with an Update sit on hidden objects (closed screens and popups).
void BM_EngineTickMostlyHidden(benchmark::State& state) {
    platform::Engine engine;
    const int count = static_cast<int>(state.range(0));
    auto* hidden = platform::GameObject::Create("hidden");
    for (int i = 0; i < count; ++i) {
        platform::Transform* parent = i % 10 == 0 ? nullptr : &hidden->transform();
        platform::GameObject::Create("spinner", parent)->AddComponent<Spinner>();
    }
    engine.Tick();  // starts them
    hidden->SetActive(false);
    for (auto _ : state) engine.Tick();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EngineTickMostlyHidden)->Arg(10000);

struct Waiter : platform::Behaviour {};

platform::Routine Sleep(float seconds) {
    for (;;) co_await platform::WaitForSeconds{seconds};
}
platform::Routine EveryFrame() {
    for (;;) co_await platform::WaitForNextFrame{};
}

// A frame of the routine passes: many routines waiting for game seconds, a few for every frame.
void BM_EngineTickRoutines(benchmark::State& state) {
    platform::Engine engine;
    const int count = static_cast<int>(state.range(0));
    auto* host = platform::GameObject::Create("host")->AddComponent<Waiter>();
    for (int i = 0; i < count; ++i) host->StartCoroutine(i % 20 == 0 ? EveryFrame() : Sleep(1000.f));
    for (auto _ : state) engine.Tick();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EngineTickRoutines)->Arg(2000);

}  // namespace
