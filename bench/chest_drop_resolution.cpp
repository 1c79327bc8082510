// The chest drop's start-up finish of a chest left open, at its bound: a saved session with 1000
// draws left (no session the game opens has more than five, so this is the most any start-up
// can be asked to draw) over an album of 150 cards (10 sets of 15, every rarity), finished
// without presentation through the game's own draw: the rarity and climb rolls, the card pick,
// the grant with its cloud-record registration, the duplicates' stars and the payload save.
//  - flushes: flushes of the device store per iteration;
//  - cards: cards granted per iteration (1000 unless a draw found nothing);
//  - wall time includes waiting for the disk, which the machine's other users share; CPU time is
//    the process's own work.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "events/EventPayloadStorage.h"
#include "events/cards/CardAlbumSaveService.h"
#include "events/cards/CardConfig.h"
#include "events/cards/chest_drop/ChestDropService.h"
#include "events/cards/chest_drop/StartDropChestRuntime.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "support/BenchFolder.h"
#include "support/CardBenchGame.h"

namespace {

constexpr int kSets = 10;
constexpr int kCardsPerSet = 15;
constexpr int kDraws = StartDropChestRuntime::MaxSilentDraws;

std::string ConfigJson() {
    std::string json = R"({"isCardEventEnabled": true, "cardRarityConfigs": [)";
    for (int r = 0; r < 6; ++r)
        json += (r ? "," : "") + std::string(R"({"type": )") + std::to_string(r) +
                R"(, "starCard": 1, "starDuplicate": )" + std::to_string(r + 1) + "}";
    json += R"(], "packCardDatas": [{"type": 0, "quantity": 2}], "cardCollectionAlbum": {"guid": "bench_album",
        "ratioNewCardConfig": 2.5, "cardAlbums": [)";
    for (int s = 0; s < kSets; ++s) {
        json += (s ? "," : "") + std::string(R"({"guid": "bench_set_)") + std::to_string(s) + R"(", "cardUnitDatas": [)";
        for (int c = 0; c < kCardsPerSet; ++c)
            json += (c ? "," : "") + std::string(R"({"guid": "bench_card_)") + std::to_string(s) + "_" +
                    std::to_string(c) + R"(", "rarity": )" + std::to_string(c * 6 / kCardsPerSet) + "}";
        json += "]}";
    }
    json += R"(]}, "chestDropConfig": {"dataTier": [{"tierIndex": 0, "requiredWinStreak": 3,
        "chainUpgradeProbabilities": [40, 20, 10, 5]}], "dropChestDatas": [)";
    for (int star = 1; star <= 5; ++star)
        json += (star > 1 ? "," : "") + std::string(R"({"starLevel": )") + std::to_string(star) + "}";
    return json + R"(], "newCardRatioByRarity": [{"rarity": 0, "ratioNewCardConfig": 2.5}]}})";
}

struct Game : CardBenchGame {
    Game() : CardBenchGame(ConfigJson()) {}

    // No card owned, and a chest of star level 1 left open with kDraws draws.
    void Restore() {
        for (int s = 0; s < kSets; ++s)
            for (int c = 0; c < kCardsPerSet; ++c)
                GameData::SetString("bench_card_" + std::to_string(s) + "_" + std::to_string(c) + "_CardUnitData",
                                    "0_0");
        auto payload = ChestDropService::GetPayload();
        payload->openingStartingStarLevel = 1;
        payload->openingStepsSucceeded = 0;
        payload->openingRemainingDraws = kDraws;
        payload->openingDrawnCardIndices.clear();
        payload->openingStageTracked = true;
        ChestDropService::SavePayload(payload);
        platform::Random::InitState(23);
    }
};

void BM_ChestDropResolution_1000Draws(benchmark::State& state) {
    platform::Debug::SetLogEnabled(false);
    {
        Game game;
        if (!game.config) {
            state.SkipWithError("the card configuration did not load");
            platform::Debug::SetLogEnabled(true);
            return;
        }
        int64_t flushes = 0;
        int64_t cards = 0;
        for (auto _ : state) {
            state.PauseTiming();
            game.Restore();
            const int64_t flushesBefore = game.flushes;
            state.ResumeTiming();
            cards += static_cast<int64_t>(
                StartDropChestRuntime::ResolveInterruptedSessionOnBoot(game.config->chestDropConfig, game.config).size());
            state.PauseTiming();
            flushes += game.flushes - flushesBefore;
            state.ResumeTiming();
        }
        state.counters["flushes"] =
            benchmark::Counter(static_cast<double>(flushes), benchmark::Counter::kAvgIterations);
        state.counters["cards"] = benchmark::Counter(static_cast<double>(cards), benchmark::Counter::kAvgIterations);
    }
    platform::Debug::SetLogEnabled(true);
}

}  // namespace

BENCHMARK(BM_ChestDropResolution_1000Draws)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
