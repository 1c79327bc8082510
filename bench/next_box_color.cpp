// The colour of a new box: one choice in a level in play, and every box of a whole level (choose,
// then box the colour's three next pieces, until no colour can fill a box), under the threshold and
// the phase pacing.
//  - BM_ChooseNextBoxColorInPlay: the heaviest shipped level in the booted game, a third of it
//    played by the automatic player, with its real boxes and waiting area;
//  - the synthetic models in stacks of 1 to 10 layers over the 21 colours, without boxes or a
//    waiting area (no missing slots, no waiting-area relief): 135 and 384 nodes are the median and
//    the heaviest shipped levels, 3,000 and 10,000 nodes stress sizes 8x and 26x beyond anything
//    shipped.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "gameplay/level/GameManager.h"
#include "gameplay/level/PhaseInfo.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviPartInfo.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "support/BootedGame.h"
#include "support/SyntheticLevel.h"

namespace {

using namespace platform;

// A level of about `nodes` nodes with fixed inner colours, its phases and counters set as a load
// sets them.
struct Level {
    Engine engine;
    GameManager* manager = nullptr;
    LevelRuviInfoHolder* holder = nullptr;
    std::vector<RuviPart*> surfaces;

    Level(int nodes, LevelPacing pacing) {
        Debug::SetLogEnabled(false);  // no colour materials here; their look-up would log per piece
        Random::InitState(7);
        manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        holder = GameObject::Create("Level")->AddComponent<LevelRuviInfoHolder>();
        manager->levelHolder = holder;
        surfaces = bench::BuildStacks(holder, nodes, false, nullptr);
        manager->runPacing = pacing;
        Reload();
        Debug::SetLogEnabled(true);
    }

    // A fresh start of the level: index, counters and phase budgets.
    void Reload() {
        manager->BuildAllPartData();
        manager->initialRuviCount = manager->countRuviRemain =
            static_cast<int32_t>(manager->GetAllPartInfos().size());
        const int32_t third = manager->initialRuviCount / 3;
        holder->phases = {PhaseInfo(0, third), PhaseInfo(1, third), PhaseInfo(2, manager->initialRuviCount)};
        holder->phases[0].Difficults = {PhaseDiffcult::EasyA, PhaseDiffcult::VeryEasy};
        holder->phases[1].Difficults = {PhaseDiffcult::Hard, PhaseDiffcult::MediumA, PhaseDiffcult::MediumB};
        holder->phases[2].Difficults = {PhaseDiffcult::VeryHard, PhaseDiffcult::Hard};
        manager->dicPhase = holder->GetLevelPhaseDictionary();
    }

    // Boxes the colour's three shallowest pieces, as a full box would; false when it has fewer.
    bool BoxThree(RuviColor color) {
        std::array<RuviPartInfo*, 3> next{};
        std::array<int32_t, 3> priority{};
        size_t found = 0;
        for (RuviPartInfo* info : manager->piecesByColor[color]) {
            const int32_t p = info->Priority();
            if (p < 0 || (found == 3 && p >= priority[2])) continue;
            size_t at = found < 3 ? found++ : 2;
            for (; at > 0 && priority[at - 1] > p; --at) {
                priority[at] = priority[at - 1];
                next[at] = next[at - 1];
            }
            priority[at] = p;
            next[at] = info;
        }
        if (found < 3) return false;
        for (RuviPartInfo* info : next) info->MarkFilledIntoBox();
        manager->countRuviRemain -= 3;
        return true;
    }
};

// The heaviest shipped level a third of the way through, played by the automatic player: the
// boxes hold what the play put there and the waiting area what it could not box.
void BM_ChooseNextBoxColorInPlay(benchmark::State& state) {
    bench::BootedGame game;  // its own engine, gone before the synthetic levels make theirs
    if (!game.ready || !game.EnterLevel()) return state.SkipWithError("the level did not start");
    GameManager* manager = GameManager::Instance();
    AutoPlayer player;
    Random::InitState(7);
    for (int frame = 0; frame < bench::kLevelFrames && manager && !manager->IsGameOver() &&
                        manager->countRuviRemain > manager->initialRuviCount * 2 / 3;
         ++frame) {
        game.engine.Tick();
        manager = GameManager::Instance();
        player.Update(Time::deltaTime());
    }
    if (!manager || manager->IsGameOver()) return state.SkipWithError("the level ended before a third");
    for (auto _ : state) {
        for (auto& [id, phase] : manager->dicPhase) phase->RuviCount = std::max(phase->RuviCount, 3);
        benchmark::DoNotOptimize(manager->ChooseNextBoxColorVer(false));
    }
    state.counters["pieces"] = manager->initialRuviCount;
    state.counters["remaining"] = manager->countRuviRemain;
    state.counters["pacing"] = static_cast<double>(manager->runPacing);
    if (auto* area = WaitingAreaManager::Instance()) state.counters["waiting"] = area->GetFilledSlotCount();
}
// Fixed iterations: one boot, not one per round of the iteration search.
BENCHMARK(BM_ChooseNextBoxColorInPlay)->Iterations(20000);

// A level a third of the way through: some pieces boxed, the rest spread over the model.
void BM_ChooseNextBoxColor(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)), static_cast<LevelPacing>(state.range(1)));
    for (int box = 0; box < level.manager->initialRuviCount / 9; ++box) {
        const RuviColor color = level.manager->ChooseNextBoxColorVer(false);
        if (color == RuviColor::None || !level.BoxThree(color)) break;
    }
    for (auto _ : state) {
        // The phase budgets stay as they are: a spent phase would change what is measured.
        for (auto& [id, phase] : level.manager->dicPhase) phase->RuviCount = std::max(phase->RuviCount, 3);
        benchmark::DoNotOptimize(level.manager->ChooseNextBoxColorVer(false));
    }
}
BENCHMARK(BM_ChooseNextBoxColor)
    ->ArgNames({"nodes", "pacing"})
    ->ArgsProduct({{135, 384, 3000, 10000},
                   {static_cast<int64_t>(LevelPacing::Threshold), static_cast<int64_t>(LevelPacing::Phase)}});

// Every box of the level, each followed by boxing its three pieces (the stand-in for the play).
void BM_WholeLevelOfBoxSpawns(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)), static_cast<LevelPacing>(state.range(1)));
    int64_t boxes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        level.Reload();
        state.ResumeTiming();
        for (;;) {
            const RuviColor color = level.manager->ChooseNextBoxColorVer(false);
            if (color == RuviColor::None || !level.BoxThree(color)) break;
            ++boxes;
        }
    }
    state.counters["boxes_per_level"] = benchmark::Counter(
        static_cast<double>(boxes) / static_cast<double>(std::max<int64_t>(state.iterations(), 1)));
    state.SetItemsProcessed(boxes);
}
BENCHMARK(BM_WholeLevelOfBoxSpawns)
    ->ArgNames({"nodes", "pacing"})
    ->ArgsProduct({{135, 384, 3000, 10000},
                   {static_cast<int64_t>(LevelPacing::Threshold), static_cast<int64_t>(LevelPacing::Phase)}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
