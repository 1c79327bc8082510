// The home screen's question "can any step of the flow run now?" (HomeFlowManager's
// HasExecutableStep) over the shipped flow profile, asked once per home entry before the flow
// starts. Every step of the profile is checked (none can run: no forced marks, the daily reward
// already shown today, rate us answered, the survey switch off), so this is the whole profile's cost: the season
// pass's benefit reconciliation, the remote values and the player-record reads of each step.
//  - level: the player's level (5: a new player; 25: past the survey's level).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "boot/wiring/Wiring.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowSteps.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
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
    auto* manager = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
    manager->flowProfile = HomeFlowSteps::LoadProfile();
    if (!manager->flowProfile || manager->flowProfile->steps.empty()) {
        std::fprintf(stderr, "home_flow_steps: the shipped profile did not load\n");
        std::exit(1);
    }
    int64_t runnable = 0;
    for (auto _ : state) {
        const bool any = manager->HasExecutableStep(HomeFlowTrigger::GameToHome);
        runnable += any ? 1 : 0;
        benchmark::DoNotOptimize(any);
    }
    state.counters["steps"] = static_cast<double>(manager->flowProfile->steps.size());
    state.counters["runnable"] = static_cast<double>(runnable);
    GameData::Install(nullptr);
    wiring::UnwireHomeFlow();
}

}  // namespace

BENCHMARK(BM_HasExecutableStep)->ArgName("level")->Arg(5)->Arg(25)->Unit(benchmark::kMicrosecond);
