// The resource cache on its hot path: repeated loads of paths already cached (a template, its
// component, and a path remembered as missing), among a few hundred cached paths as in a long run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "framework/kit/KitResource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"

namespace {

using namespace platform;

class BenchMarker : public Behaviour {};

constexpr int kPaths = 300;

struct Cache {
    Engine engine;
    std::vector<std::string> paths;

    Cache() {
        for (int i = 0; i < kPaths; ++i) {
            std::string path = "Bench/Thumbnails/thumbnailLv" + std::to_string(i);
            Templates::Register(path, [](GameObject& root) { root.AddComponent<BenchMarker>(); });
            KitResource::LoadInstance<GameObject>(path);
            paths.push_back(std::move(path));
        }
        Debug::SetLogEnabled(false);
        KitResource::LoadInstance<GameObject>("Bench/Missing");
        Debug::SetLogEnabled(true);
    }
    ~Cache() { KitResource::Clear(); }
};

void BM_KitResourceTemplateHit(benchmark::State& state) {
    Cache cache;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(KitResource::LoadInstance<GameObject>(cache.paths[i]));
        i = (i + 1) % cache.paths.size();
    }
}
BENCHMARK(BM_KitResourceTemplateHit);

// A template entry asked for one of its components: a lookup plus the component search.
void BM_KitResourceComponentOfCachedTemplate(benchmark::State& state) {
    Cache cache;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(KitResource::LoadInstance<BenchMarker>(cache.paths[i]));
        i = (i + 1) % cache.paths.size();
    }
}
BENCHMARK(BM_KitResourceComponentOfCachedTemplate);

// A remembered miss costs the lookup, never a look into the folder (the log is switched off, so
// its sinks are not measured).
void BM_KitResourceRememberedMiss(benchmark::State& state) {
    Cache cache;
    Debug::SetLogEnabled(false);
    for (auto _ : state) benchmark::DoNotOptimize(KitResource::LoadInstance<GameObject>("Bench/Missing"));
    Debug::SetLogEnabled(true);
}
BENCHMARK(BM_KitResourceRememberedMiss);

}  // namespace
