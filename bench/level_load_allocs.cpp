// Entering the heaviest shipped level from home and going back home, a hundred times on one booted
// game, counting heap allocations:
//  - "load": from the scene change to the level scene until the level takes taps (the scene's
//    build, the level template, its pieces, the HUD, the intro's frames);
//  - "home": from the scene change back to "Home" until the home screen is built again.
// "first_*_allocs" is the first cycle's count, "*_allocs" the mean of the other 99 and
// "last_*_allocs" the hundredth's: objects reused from one load to the next show as a mean well
// under the first and a last no higher than the mean.
#include <benchmark/benchmark.h>

#include <atomic>

#include "framework/bases/SceneChanger.h"
#include "home/widgets/HomeController.h"
#include "support/BootedGame.h"
#include "support/CountingAllocator.h"

using bench_support::allocations;

namespace {

constexpr int kCycles = 100;

long long Now() { return allocations.load(std::memory_order_relaxed); }

bool ReturnHome(bench::BootedGame& game) {
    auto* entry = SceneChanger::Instance();
    if (!entry) return false;
    entry->ChangeScene(SceneChanger::HomeScene, true);
    return game.engine.RunUntil(
        [] {
            auto* home = HomeController::Instance();
            return platform::SceneManager::GetActiveScene().name == SceneChanger::HomeScene && home &&
                   home->HomeFrame();
        },
        bench::kLevelFrames);
}

struct Counts {
    long long first = 0, later = 0, last = 0;
    void Add(long long made, bool isFirst) {
        if (isFirst)
            first = made;
        else
            later += made;
        last = made;
    }
};

void BM_LevelLoadAndHomeReturnAllocs(benchmark::State& state) {
    bench::BootedGame game;
    if (!game.ready) return state.SkipWithError("the game did not boot");
    Counts load, home;
    for (auto _ : state) {
        for (int cycle = 0; cycle < kCycles; ++cycle) {
            long long before = Now();
            if (!game.EnterLevel()) return state.SkipWithError("the level did not start");
            load.Add(Now() - before, cycle == 0);
            if (const std::string wrong = game.NotTheHeaviest(); !wrong.empty())
                return state.SkipWithError(wrong.c_str());
            before = Now();
            if (!ReturnHome(game)) return state.SkipWithError("home did not come back");
            home.Add(Now() - before, cycle == 0);
        }
    }
    const double later = kCycles - 1;
    state.counters["first_load_allocs"] = static_cast<double>(load.first);
    state.counters["load_allocs"] = static_cast<double>(load.later) / later;
    state.counters["last_load_allocs"] = static_cast<double>(load.last);
    state.counters["first_home_allocs"] = static_cast<double>(home.first);
    state.counters["home_allocs"] = static_cast<double>(home.later) / later;
    state.counters["last_home_allocs"] = static_cast<double>(home.last);
    state.counters["pieces"] = game.level.pieces;
    state.SetItemsProcessed(kCycles);
}
BENCHMARK(BM_LevelLoadAndHomeReturnAllocs)->Unit(benchmark::kMillisecond)->Iterations(1);  // one pass of a hundred cycles: the counts are the measure

}  // namespace
