// A rebuild of a 5,000-position level catalogue with both remote level overrides in force: the
// tables mapped from the lists, the progression override parsed (50 order ranges of 20 positions,
// 500 difficulty entries, every id checked against the level table and the template list) and
// applied with a player inside one of its ranges, then the balance override (200 entries) parsed
// into the run's configuration. This is the work of every boot, first fetch and design-set switch.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/level_data/LevelBalanceOverrideParser.h"
#include "gameplay/level_data/LevelBalanceOverrideService.h"
#include "gameplay/level_data/LevelPrefabManifest.h"
#include "gameplay/level_data/LevelProgressionOverrideParser.h"
#include "gameplay/level_data/LevelProgressionOverrideState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "support/BenchFolder.h"

namespace {

constexpr int kPositions = 5000;
constexpr int kRanges = 50;
constexpr int kRangeLength = 20;
constexpr int kDifficulty = 500;
constexpr int kBalanceEntries = 200;

std::string ProgressionText() {
    // Ranges every 100 positions from 51; each takes the ids of the range 2,000 positions on.
    std::string order;
    for (int r = 0; r < kRanges; ++r) {
        const int from = 51 + r * 100;
        const int to = from + kRangeLength - 1;
        order += (r ? "," : "") + std::string("{\"range\":[") + std::to_string(from) + "," + std::to_string(to) +
                 "],\"levelIds\":[";
        for (int p = from; p <= to; ++p) order += (p > from ? "," : "") + std::to_string((p + 1999) % kPositions + 1);
        order += "]}";
    }
    std::string difficulty;
    const char* modes[] = {"Normal", "Hard", "VeryHard"};
    for (int i = 0; i < kDifficulty; ++i)
        difficulty += (i ? "," : "") + std::string("{\"levelId\":") + std::to_string(i * 10 + 1) + ",\"mode\":\"" +
                      modes[i % 3] + "\"}";
    return R"({"enabled":true,"version":"bench","sets":[{"targetSet":"Default","order":[)" + order +
           "],\"difficulty\":[" + difficulty + "]}]}";
}

std::string BalanceText() {
    std::string levels;
    for (int i = 0; i < kBalanceEntries; ++i)
        levels += (i ? "," : "") + std::string("{\"prefabName\":\"Level") + std::to_string(i + 1) +
                  R"(","boxSpawnThresholds":[25,25,25,25],"randomColorEntries":[{"color":"Blue","count":6},)"
                  R"({"color":"Sky","count":3}]})";
    return R"({"enabled":true,"version":"bench","levels":[)" + levels + "]}";
}

struct Fixture {
    BenchFolder root;
    std::unique_ptr<platform::Engine> engine;
    GeneralConfig* config = nullptr;

    Fixture() {
        const auto resources = root / "resources";
        std::filesystem::create_directories(resources / "RemoteConfig");
        {
            // The rows the rebuild reads, the overrides' with their shipped defaults.
            std::ofstream table(resources / "RemoteConfig" / "RemoteConfigData.json");
            table << R"({"data":[{"VariableName":"level_design_set","Type":0,"DefaultValue":"0"},)"
                  << R"({"VariableName":"level_flow_ver","Type":0,"DefaultValue":"0"},)"
                  << R"({"VariableName":"level_progression_overrides","Type":2,"DefaultValue":"{\"enabled\":false,\"version\":\"\",\"sets\":[]}"},)"
                  << R"({"VariableName":"level_balance_overrides","Type":2,"DefaultValue":"{\"enabled\":false,\"version\":\"\",\"levels\":[]}"}]})";
        }
        {
            // Every template exists, so the template checks read the list and never load a level.
            std::ofstream manifest(resources / "LevelPrefabManifest.json");
            manifest << "{\"text\":\"";
            for (int id = 1; id <= kPositions; ++id) manifest << "Level" << id << "\\n";
            manifest << "\"}";
        }
        engine = std::make_unique<platform::Engine>(root.Options(true));
        FirebaseManager::Instance();
        LevelPrefabManifest::Invalidate();
        engine->Store()->SetString(LevelProgressionOverrideParser::RemoteKey, ProgressionText());
        engine->Store()->SetString(LevelBalanceOverrideParser::RemoteKey, BalanceText());

        // A player inside the range 2051..2070, which it entered at its start.
        GameData::Install(GameData::CreateGameData());
        GameData::Instance()->level = 2055;
        GameData::Instance()->levelProgressionSnapshot = {"Default", 2051, 2070, {}, "bench"};
        for (int p = 2051; p <= 2070; ++p) GameData::Instance()->levelProgressionSnapshot.levelIds.push_back(p);

        config = platform::ScriptableObject::CreateInstance<GeneralConfig>();
        for (int id = 1; id <= kPositions; ++id) {
            config->levels.push_back({id, id % 3});
            config->levelOrder.push_back({id, id});
        }
    }
    ~Fixture() {
        GameData::Install(nullptr);
        LevelProgressionOverrideState::Reset();
        LevelBalanceOverrideService::Reset();
        LevelPrefabManifest::Invalidate();
        engine.reset();
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_CatalogueRebuildWithOverrides(benchmark::State& state) {
    Fixture& fixture = Shared();
    for (auto _ : state) {
        fixture.config->OnMapValue();
        benchmark::DoNotOptimize(fixture.config->GetRealLevelByOrder(4999));
    }
    const auto& result = LevelProgressionOverrideState::Current();
    if (!result || result->AppliedRanges.size() != static_cast<size_t>(kRanges - 1) || !result->SnapshotApplied ||
        LevelBalanceOverrideService::SessionConfig().Levels.size() != static_cast<size_t>(kBalanceEntries))
        state.SkipWithError("the overrides were not applied as set up");
    state.SetItemsProcessed(state.iterations() * kPositions);
}
BENCHMARK(BM_CatalogueRebuildWithOverrides)->Unit(benchmark::kMillisecond);

}  // namespace
