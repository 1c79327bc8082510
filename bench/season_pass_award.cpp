// The season pass's share of a won level (the level-win grant of the pass), awarding 1, 10 or 30
// tokens (mode factor × the win multiplier) from the middle of stage 12 of 30: the time-cheat
// check and its save, the stage arithmetic by the effective skin (resolved from the month window at
// every lookup), the save of the tokens, the resource-earn event, one feature step per token and
// one feature stage per stage crossed. Counters: store flushes and feature steps per award.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "events/streaks/season_pass/SeasonPassLevelWinGrants.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "platform/engine/GameObject.h"
#include "support/SeasonPassBenchGame.h"

namespace {

void BM_LevelWinPassAward(benchmark::State& state) {
    SeasonPassBenchGame game;
    GeneralConfig* levels = GeneralConfig::Current();
    if (!levels) {
        state.SkipWithError("no level catalogue");
        return;
    }
    levels->levels = {{1, 0}};  // level id 1 in Normal mode: the award is the multiplier
    levels->levelOrder = {{1, 1}};
    levels->OnMapValue();
    auto* manager = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->currentLevel = 20;
    manager->realCurrentLevel = 1;
    RegisterSeasonPassLevelWinGrants();
    const auto tokens = static_cast<int32_t>(state.range(0));
    TempData::MultipleMasterPassToken = tokens;
    constexpr int32_t kStart = 12 * SeasonPassBenchGame::kTokensPerStage + 5;
    for (auto _ : state) {
        game.pass->tokens = kStart;
        manager->GrantLevelWinFeatures();
        if (game.pass->tokens != kStart + tokens) state.SkipWithError("the award did not land");
    }
    state.counters["flushes"] = benchmark::Counter(static_cast<double>(game.flushes) / state.iterations());
    state.counters["steps"] = static_cast<double>(tokens);
    state.SetItemsProcessed(state.iterations() * tokens);
    UnregisterSeasonPassLevelWinGrants();
    TempData::MultipleMasterPassToken = 1;
    TempData::PreMasterPassTokenCollected = 0;
    TempData::PreMasterPassTokenCollectedForPopup = 0;
    TempData::UseUpdateMasterPassTokenCollectPopup = false;
}
BENCHMARK(BM_LevelWinPassAward)->Arg(1)->Arg(10)->Arg(30);

}  // namespace
