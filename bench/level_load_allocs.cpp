// Entering the heaviest shipped level from home and going back home, a hundred times on one booted
// game, counting heap allocations:
//  - "load": from the scene change to the level scene until the level takes taps (the scene's
//    build, the level template, its pieces, the HUD, the intro's frames);
//  - "home": from the scene change back to "Home" until the home screen is built again.
// "first_*_allocs" is the first cycle's count, "*_allocs" the mean of the other 99 and
// "last_*_allocs" the hundredth's: objects reused from one load to the next show as a mean well
// under the first and a last no higher than the mean. Of a later load, "steps_allocs" is the mean
// of the level manager's load steps (from its first step to the start of the intro: the level
// built and set up), "template_allocs" of its template step (the level template's build, its plain
// pieces kept from the last load), "index_allocs" of its index step (the nodes, links and colour
// lists of the level's pieces, kept from the last load), "inner_layers_allocs" of its inner layers
// step (the copies of the pieces' inner layers),
// "waiting_area_allocs" and "boxes_allocs" of the waiting area's and the box row's set-up (their
// slots and boxes kept from the last scene); the rest of a load is the level scene's own build and
// the intro's frames: "scene_build_allocs" is the mean from the scene change to the level
// manager's first step (the home screen torn down, the level scene built and woken) and
// "intro_allocs" from the intro's step until the level takes taps (the intro's frames), so a later
// load is scene_build + steps + intro.
#include <benchmark/benchmark.h>

#include <atomic>
#include <map>
#include <string>
#include <string_view>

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

// Allocations from each load step to the next, summed over the counted loads; the intro step
// closes the count.
struct StepCounts {
    std::map<std::string, long long, std::less<>> made;
    std::string_view current;  // the steps are named by literals
    long long since = 0;
    bool counting = false;
    long long firstStepAt = -1;  // this load's count at its first step, and at the intro's
    long long introAt = -1;
    void Step(std::string_view step) {
        const long long now = Now();
        if (firstStepAt < 0) firstStepAt = now;
        if (step == "intro") introAt = now;
        if (counting && !current.empty()) {
            auto it = made.find(current);
            if (it == made.end()) it = made.emplace(std::string(current), 0).first;
            it->second += now - since;
        }
        current = step == "intro" ? std::string_view() : step;
        since = Now();
    }
    double MeanOf(std::string_view step, double loads) const {
        auto it = made.find(step);
        return it == made.end() ? 0 : static_cast<double>(it->second) / loads;
    }
    double MeanOfAll(double loads) const {
        long long all = 0;
        for (const auto& [name, count] : made) all += count;
        return static_cast<double>(all) / loads;
    }
};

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
    StepCounts steps;
    long long sceneBuild = 0, intro = 0;
    GameManager::loadTrace = [&steps](std::string_view step) { steps.Step(step); };
    struct TraceOff {
        ~TraceOff() { GameManager::loadTrace = nullptr; }
    } traceOff;
    for (auto _ : state) {
        for (int cycle = 0; cycle < kCycles; ++cycle) {
            steps.counting = cycle > 0;
            steps.current = {};
            steps.firstStepAt = steps.introAt = -1;
            long long before = Now();
            if (!game.EnterLevel()) return state.SkipWithError("the level did not start");
            const long long entered = Now();
            load.Add(entered - before, cycle == 0);
            if (steps.firstStepAt < 0 || steps.introAt < 0)
                return state.SkipWithError("the level manager's steps were not traced");
            if (cycle > 0) {
                sceneBuild += steps.firstStepAt - before;
                intro += entered - steps.introAt;
            }
            if (const std::string wrong = game.NotTheHeaviest(); !wrong.empty())
                return state.SkipWithError(wrong.c_str());
            before = Now();
            if (!ReturnHome(game)) return state.SkipWithError("home did not come back");
            home.Add(Now() - before, cycle == 0);
        }
    }
    const double later = kCycles - 1;
    state.counters["steps_allocs"] = steps.MeanOfAll(later);
    state.counters["template_allocs"] = steps.MeanOf("template", later);
    state.counters["index_allocs"] = steps.MeanOf("index", later);
    state.counters["inner_layers_allocs"] = steps.MeanOf("inner_layers", later);
    state.counters["waiting_area_allocs"] = steps.MeanOf("waiting_area", later);
    state.counters["boxes_allocs"] = steps.MeanOf("boxes", later);
    state.counters["scene_build_allocs"] = static_cast<double>(sceneBuild) / later;
    state.counters["intro_allocs"] = static_cast<double>(intro) / later;
    state.counters["first_load_allocs"] = static_cast<double>(load.first);
    state.counters["load_allocs"] = static_cast<double>(load.later) / later;
    state.counters["last_load_allocs"] = static_cast<double>(load.last);
    state.counters["first_home_allocs"] = static_cast<double>(home.first);
    state.counters["home_allocs"] = static_cast<double>(home.later) / later;
    state.counters["last_home_allocs"] = static_cast<double>(home.last);
    state.counters["pieces"] = game.level.pieces;
    state.SetItemsProcessed(kCycles);
}
// One pass of a hundred cycles: the counts are the measure.
BENCHMARK(BM_LevelLoadAndHomeReturnAllocs)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
