// Persistent kit integers: every Get is a read of the device store (served from its in-memory
// copy), every Set a write plus a flush to disk (one SQLite transaction). The store holds a few
// hundred other keys, as a played save does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/kit/KitInt.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "support/BenchFolder.h"

namespace {

constexpr int kOtherKeys = 300;

struct Fixture {
    BenchFolder root;
    std::unique_ptr<platform::Engine> engine;

    Fixture() {
        // Made before the shared fixture so it outlives it: the engine's shutdown at exit raises
        // it, and the kit values listen to it.
        platform::Engine::destroyed();
        engine = std::make_unique<platform::Engine>(root.Options(false));
        for (int i = 0; i < kOtherKeys; ++i) engine->Store()->SetInt("save_key_" + std::to_string(i), i);
        engine->Store()->Flush();
    }
    ~Fixture() { engine.reset(); }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// Arg 1: the key is stored; 0: absent, so the fallback answers.
void BM_KitIntGet(benchmark::State& state) {
    Shared();
    KitInt value{state.range(0) ? "save_key_150" : "kit_int_absent", 7};
    for (auto _ : state) benchmark::DoNotOptimize(value.Get());
}
BENCHMARK(BM_KitIntGet)->Arg(1)->Arg(0);

void BM_KitIntSet(benchmark::State& state) {
    Shared();
    KitInt value{"kit_int_counter", 0};
    int32_t next = 0;
    for (auto _ : state) value.Set(++next);
}
BENCHMARK(BM_KitIntSet);

}  // namespace
