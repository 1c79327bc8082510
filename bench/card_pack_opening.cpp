// Opening card packs over an album of 150 cards (10 sets of 15, rarities from Common to Secret),
// half of them owned at the start, with the season's all-new budget already spent so the draws
// follow the chance. Each iteration starts from that same album (restored with the timer paused)
// and opens 1 pack (Pack1) or 100 packs in a row (Pack100) of 5 cards each, through the game's own
// opening: the draw, the grants with their cloud-record registration, the duplicates' stars and
// the analytics reports.
//  - reads: device-store reads per iteration (the draw reads the album once per pack);
//  - flushes: flushes of the device store per iteration (the album's record is saved once per
//    pack; each duplicate's stars save the player record);
//  - wall time includes waiting for the disk, which the machine's other users share; CPU time is
//    the process's own work.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "events/cards/CardAlbumSaveService.h"
#include "events/cards/CardConfig.h"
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

std::string Guid(int set, int card) {
    return "bench_card_" + std::to_string(set) + "_" + std::to_string(card);
}

std::string AlbumJson() {
    std::string json = R"({"isCardEventEnabled": true, "cardRarityConfigs": [)";
    for (int r = 0; r < 6; ++r)
        json += (r ? "," : "") + std::string(R"({"type": )") + std::to_string(r) +
                R"(, "starCard": 1, "starDuplicate": )" + std::to_string(r + 1) + "}";
    json += R"(], "packCardDatas": [{"type": 4, "quantity": 5, "cardForceInClude": 2, "ratioNewCardConfig": 0.0,
        "probabilityCardTypes": [{"rarity": 0, "percentRate": 50}, {"rarity": 1, "percentRate": 25},
        {"rarity": 2, "percentRate": 15}, {"rarity": 3, "percentRate": 6}, {"rarity": 4, "percentRate": 3},
        {"rarity": 5, "percentRate": 1}]}],
        "ratioNewCardByStreakConfig": {"streakDataConfig": [{"packType": 4, "streakStart": 2,
        "percentInCreasePerStreak": 5}]},
        "cardCollectionAlbum": {"guid": "bench_album", "cardAlbums": [)";
    for (int s = 0; s < kSets; ++s) {
        json += (s ? "," : "") + std::string(R"({"guid": "bench_set_)") + std::to_string(s) +
                R"(", "cardUnitDatas": [)";
        for (int c = 0; c < kCardsPerSet; ++c)
            json += (c ? "," : "") + std::string(R"({"guid": ")") + Guid(s, c) + R"(", "rarity": )" +
                    std::to_string(c * 6 / kCardsPerSet) + "}";
        json += "]}";
    }
    return json + "]}}";
}

struct Album : CardBenchGame {
    Album() : CardBenchGame(AlbumJson()) {}

    // Every other card owned once, no new mark, the budget spent, no dry streak.
    void Restore() {
        for (int s = 0; s < kSets; ++s)
            for (int c = 0; c < kCardsPerSet; ++c)
                GameData::SetString(Guid(s, c) + "_CardUnitData", (s * kCardsPerSet + c) % 2 ? "0_1" : "1_0");
        CardCollectionAlbum& album = config->cardCollectionAlbum;
        album.SetCountOpenCardPack(album.QuantityOpenFullNewCard());
        album.MarkPackTypeOpenedInCurrentSeason(CardPackType::Silver);
        GameData::Instance()->ResetStreakOpen(CardPackType::Silver);
        platform::Random::InitState(17);
    }
};

void OpenPacks(benchmark::State& state, int packs) {
    platform::Debug::SetLogEnabled(false);
    {
        Album album;
        if (!album.config) {
            state.SkipWithError("the card configuration did not load");
            platform::Debug::SetLogEnabled(true);
            return;
        }
        platform::DeviceStore* store = album.engine.Store();
        uint64_t reads = 0;
        int64_t flushes = 0;
        int64_t cards = 0;
        for (auto _ : state) {
            state.PauseTiming();
            album.Restore();
            const uint64_t readsBefore = store->ReadCount();
            const int64_t flushesBefore = album.flushes;
            state.ResumeTiming();
            for (int i = 0; i < packs; ++i)
                cards += static_cast<int64_t>(album.config->ClaimPackCardData(CardPackType::Silver, "bench", true).size());
            state.PauseTiming();
            reads += store->ReadCount() - readsBefore;
            flushes += album.flushes - flushesBefore;
            state.ResumeTiming();
        }
        state.counters["reads"] = benchmark::Counter(static_cast<double>(reads), benchmark::Counter::kAvgIterations);
        state.counters["flushes"] =
            benchmark::Counter(static_cast<double>(flushes), benchmark::Counter::kAvgIterations);
        state.counters["cards"] = benchmark::Counter(static_cast<double>(cards), benchmark::Counter::kAvgIterations);
    }
    platform::Debug::SetLogEnabled(true);
}

void BM_CardPackOpening_Pack1(benchmark::State& state) {
    OpenPacks(state, 1);
}
void BM_CardPackOpening_Pack100(benchmark::State& state) {
    OpenPacks(state, 100);
}

}  // namespace

BENCHMARK(BM_CardPackOpening_Pack1)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CardPackOpening_Pack100)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
