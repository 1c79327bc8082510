// Heap allocations of the heaviest shipped level's frames while the automatic player plays it to
// its end: a frame of play should allocate nothing once the level is built, so what it does
// allocate shows here per frame. Counted over whole levels (a new deal each round, the same every
// run), from the first frame after the level takes taps to the level's end, with the automatic
// player's own allocations apart ("player_allocs_per_frame").
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>

#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "support/BootedGame.h"
#include "support/CountingAllocator.h"

namespace {

using bench_support::allocations;
using namespace platform;

long long Now() { return allocations.load(std::memory_order_relaxed); }

void BM_HeaviestLevelPlayAllocs(benchmark::State& state) {
    bench::BootedGame game;
    if (!game.ready) return state.SkipWithError("the game did not boot");
    long long frames = 0, engineAllocs = 0, playerAllocs = 0;
    int32_t seed = 1;
    for (auto _ : state) {
        Random::InitState(seed++);
        if (!game.EnterLevel()) return state.SkipWithError("the level did not start");
        if (const std::string wrong = game.NotTheHeaviest(); !wrong.empty())
            return state.SkipWithError(wrong.c_str());
        const int32_t before = GameData::Instance() ? GameData::Instance()->level : 0;
        AutoPlayer player;
        bool ended = false;
        for (int frame = 0; frame < bench::kLevelFrames; ++frame) {
            const long long tickStart = Now();
            game.engine.Tick();
            engineAllocs += Now() - tickStart;
            ++frames;
            GameManager* manager = GameManager::Instance();
            if ((GameData::Instance() && GameData::Instance()->level > before) || !manager ||
                manager->IsGameOver()) {
                ended = manager != nullptr;
                break;
            }
            const long long playerStart = Now();
            player.Update(Time::deltaTime());
            playerAllocs += Now() - playerStart;
        }
        if (!ended) return state.SkipWithError("the level did not end");
        if (!game.LeaveLevel()) return state.SkipWithError("the level's end did not return to Home");
    }
    state.counters["pieces"] = game.level.pieces;
    state.counters["frames"] = double(frames);
    state.counters["allocs_per_frame"] = frames ? double(engineAllocs) / double(frames) : 0;
    state.counters["player_allocs_per_frame"] = frames ? double(playerAllocs) / double(frames) : 0;
}
BENCHMARK(BM_HeaviestLevelPlayAllocs)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
