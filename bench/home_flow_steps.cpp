// The home screen's question "can any step of the flow run now?" (HomeFlowManager's
// HasExecutableStep) over the shipped flow profile, asked once per home entry before the flow
// starts. The check answers at the first step that can run; the label says where it stopped and
// steps_checked how many steps it asked.
//  - level: the player's level (5: a new player; 25: past the survey's level, with a hard level
//    ahead, whose level kit offer can run: the check stops there, a third of the way through);
//  - kit_shown_today: 1: the level kit's offer came and went today, so no step can run (no forced
//    marks, the daily reward already shown today, rate us answered, the survey switch off): every
//    step of the profile is checked, the whole check's cost: the season pass's benefit
//    reconciliation, the remote values and the player-record reads of each step.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "boot/wiring/Wiring.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowStepSO.h"
#include "home/flow/HomeFlowSteps.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "support/BenchFolder.h"

namespace {

void BM_HasExecutableStep(benchmark::State& state) {
    BenchFolder folder;
    platform::Engine engine(folder.Options(/*ownResources=*/false));
    // The step types the features register at boot.
    wiring::HomeFlow();
    GameData::Install(GameData::CreateGameData());
    GameData* data = GameData::Instance();
    data->level = static_cast<int32_t>(state.range(0));
    data->isDoneShowDaily = true;
    data->isDoneRateUs = true;
    if (state.range(1) != 0) {
        // The level kit's offer already came and went today: its step cannot run either.
        data->SetHardLevelKitEndTime(platform::DateTime::Now());
        data->SetSuperHardLevelKitEndTime(platform::DateTime::Now());
    }
    auto* manager = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
    manager->flowProfile = HomeFlowSteps::LoadProfile();
    if (!manager->flowProfile || manager->flowProfile->steps.empty()) {
        std::fprintf(stderr, "home_flow_steps: the shipped profile did not load\n");
        std::exit(1);
    }
    // Where the check stops: the first step that can run (the check answers at once there), or
    // past the last one (every step checked).
    size_t checked = 0;
    std::string stopsAt = "none runnable: every step checked";
    for (const auto& entry : manager->flowProfile->steps) {
        ++checked;
        if (HomeFlowStepSO* step = entry.Get(); step && step->CanExecute()) {
            stopsAt = "stops at step " + std::to_string(checked) + ": " + step->stepName;
            break;
        }
    }
    int64_t runnable = 0;
    for (auto _ : state) {
        const bool any = manager->HasExecutableStep(HomeFlowTrigger::GameToHome);
        runnable += any ? 1 : 0;
        benchmark::DoNotOptimize(any);
    }
    state.counters["steps"] = static_cast<double>(manager->flowProfile->steps.size());
    state.counters["runnable"] = static_cast<double>(runnable);
    state.counters["steps_checked"] = static_cast<double>(checked);
    state.SetLabel(stopsAt);
    GameData::Install(nullptr);
    wiring::UnwireHomeFlow();
}

}  // namespace

BENCHMARK(BM_HasExecutableStep)
    ->ArgNames({"level", "kit_shown_today"})
    ->Args({5, 0})
    ->Args({25, 0})
    ->Args({25, 1})
    ->Unit(benchmark::kMicrosecond);
