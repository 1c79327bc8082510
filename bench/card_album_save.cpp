// The card album's cloud record filled with every album key (CardConfig::SetDataCloudSave), on an
// album of 200 keys: the collection's four (two flags, two season counters), ten pack types'
// waiting counts, and six sets of 30 cards (six set flags, 180 card texts).
//  - fresh:1: the record starts empty (the first fill of a run): every key is appended, the
//    record is written under "card_album" and flushed once;
//  - fresh:0: the record already holds every key with the same values (a fill after a restart
//    that read the stored record): nothing changes, the record is still written and flushed.
// The counter bytes is the record's text size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "events/cards/CardAlbumSaveService.h"
#include "events/cards/CardConfig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "support/BenchFolder.h"

namespace {

std::string AlbumOf200Keys() {
    std::string sets;
    for (int s = 0; s < 6; ++s) {
        std::string cards;
        for (int c = 0; c < 30; ++c)
            cards += (c ? "," : "") + std::string(R"({"guid": "card-)") + std::to_string(s) + "-" + std::to_string(c) +
                     R"(", "rarity": )" + std::to_string(c % 5) + "}";
        sets += (s ? "," : "") + std::string(R"({"guid": "set-)") + std::to_string(s) + R"(", "cardUnitDatas": [)" +
                cards + "]}";
    }
    std::string packs;
    for (int t = 0; t < 10; ++t) packs += (t ? "," : "") + std::string(R"({"type": )") + std::to_string(t) + "}";
    return R"({"isCardEventEnabled": true, "packCardDatas": [)" + packs +
           R"(], "cardCollectionAlbum": {"guid": "bench-album", "cardAlbums": [)" + sets + "]}}";
}

void BM_SetDataCloudSave200Keys(benchmark::State& state) {
    const bool fresh = state.range(0) != 0;
    BenchFolder dir;
    const auto resources = dir / "resources";
    std::filesystem::create_directories(resources / "Configs");
    std::filesystem::create_directories(resources / "RemoteConfig");
    std::ofstream(resources / "Configs" / "CardConfigSO.json") << AlbumOf200Keys();
    std::filesystem::copy_file(platform::Resources::DefaultRoot() / "RemoteConfig" / "RemoteConfigData.json",
                               resources / "RemoteConfig" / "RemoteConfigData.json");
    platform::Engine engine(dir.Options(true));
    GameData::Install(GameData::CreateGameData());
    platform::GameObject::Create("Remote")->AddComponent<FirebaseManager>();
    engine.Store()->SetInt("turn_on_card_album", 1);
    // The album half owned: card texts of both kinds.
    for (int s = 0; s < 6; ++s)
        for (int c = 0; c < 30; c += 2)
            engine.Store()->SetString("card-" + std::to_string(s) + "-" + std::to_string(c) + "_CardUnitData", "0_2");
    if (CardConfig::CloudSaveEntries().size() != 200) {
        state.SkipWithError("the bench album does not hold 200 keys");
        return;
    }
    CardConfig::SetDataCloudSave();
    for (auto _ : state) {
        state.PauseTiming();
        CardConfig::ResetCloudSave();
        if (fresh) {
            CardAlbumSaveService::Forget();
            engine.Store()->DeleteKey(CardAlbumSaveService::Key);
        }
        state.ResumeTiming();
        CardConfig::SetDataCloudSave();
    }
    state.counters["bytes"] = static_cast<double>(engine.Store()->GetString(CardAlbumSaveService::Key).size());
    GameData::Install(nullptr);
}
BENCHMARK(BM_SetDataCloudSave200Keys)->ArgName("fresh")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
