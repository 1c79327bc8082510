// The level manager's piece index: building it at a level load, and the per-colour priority
// lists the box row asks for at every new box, for models of 300, 3,000 and 10,000 nodes in
// stacks of 1 to 10 layers over the 21 colours.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "gameplay/level/GameManager.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/RuviPart.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "support/SyntheticLevel.h"

namespace {

using namespace platform;

// A level of about `nodes` nodes; every other stack deals its inner layers from the pool.
struct Level {
    Engine engine;
    GameManager* manager = nullptr;
    std::vector<RuviPart*> surfaces;
    std::vector<RuviColor> pool;

    explicit Level(int nodes) {
        Debug::SetLogEnabled(false);  // no colour materials here; their look-up would log per piece
        Random::InitState(7);
        manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        auto* holder = GameObject::Create("Level")->AddComponent<LevelRuviInfoHolder>();
        manager->levelHolder = holder;
        surfaces = bench::BuildStacks(holder, nodes, true, &pool);
        Debug::SetLogEnabled(true);
    }
};

void BM_BuildPieceIndex(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        level.manager->RandomColorPool = level.pool;
        level.manager->BuildAllPartData();
        benchmark::DoNotOptimize(level.manager->piecesByColor.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildPieceIndex)->Arg(300)->Arg(3000)->Arg(10000);

void BM_CollectPriorityLists(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    level.manager->RandomColorPool = level.pool;
    level.manager->BuildAllPartData();
    // A level in play: some surface pieces wait, some are boxed.
    for (size_t i = 0; i < level.surfaces.size(); ++i) {
        if (i % 7 == 0) level.manager->HandlePartPicked(level.surfaces[i]);
        if (i % 11 == 0) level.manager->HandlePartBoxed(level.surfaces[i]);
    }
    for (auto _ : state) {
        const auto& lists = level.manager->CollectPriorityLists();
        benchmark::DoNotOptimize(lists.begin()->second.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CollectPriorityLists)->Arg(300)->Arg(3000)->Arg(10000);

}  // namespace
