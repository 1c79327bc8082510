// Game-rule calls of Configs over a 400-row default table. Every rule reads its remote values
// afresh (a walk of the table by exact key, then the device store) and parses its JSON texts on
// each call; the rule keys sit at the end of the table, the slowest place for the walk.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "support/BenchFolder.h"

namespace {

constexpr int kRows = 400;

// The rule keys with the type and default of their rows.
struct Row {
    const char* key;
    int type;
    const char* def;
};
const Row kRuleRows[] = {
    {"revive_cost", 0, "100"},
    {"revive_coin_increment", 0, "50"},
    {"show_ads_rrday_based", 1, "false"},
    {"show_ads_rrday", 0, "0"},
    {"show_rw_rrday_based", 1, "false"},
    {"show_rw_rrday", 0, "0"},
    {"in_grace_period", 0, "24"},
    {"bn_grace_period", 0, "24"},
    {"rw_grace_period", 0, "24"},
    {"lv_show_banner", 0, "5"},
    {"level_show_inter", 0, "10"},
    {"inter_placement", 2, ""},
    {"level_show_rw_revive", 0, "3"},
    {"revive_rw_daily_limit", 0, "5"},
    {"revive_ad_coin_threshold", 2, ""},
    {"booster_price_config", 2, ""},
    {"booster_config", 2, ""},
    {"rw_coin_multiplier", 2, ""},
    {"diziv_udedaruve_config", 2, ""},
};
constexpr int kRuleRowCount = static_cast<int>(sizeof(kRuleRows) / sizeof(kRuleRows[0]));

struct Fixture {
    BenchFolder root;
    std::unique_ptr<platform::Engine> engine;

    Fixture() {
        // Made before the shared fixture so it outlives it: the engine's shutdown at exit raises
        // it, and the kit values the rules read listen to it.
        platform::Engine::destroyed();
        auto table = root / "resources" / "RemoteConfig" / "RemoteConfigData.json";
        std::filesystem::create_directories(table.parent_path());
        std::ofstream out(table);
        out << "{\"data\":[";
        for (int i = 0; i < kRows - kRuleRowCount; ++i)
            out << "{\"VariableName\":\"remote_key_" << i << "\",\"Type\":0,\"DefaultValue\":\"15\"},";
        for (int i = 0; i < kRuleRowCount; ++i)
            out << (i ? "," : "") << "{\"VariableName\":\"" << kRuleRows[i].key << "\",\"Type\":" << kRuleRows[i].type
                << ",\"DefaultValue\":\"" << kRuleRows[i].def << "\"}";
        out << "]}";
        out.close();
        engine = std::make_unique<platform::Engine>(root.Options(true));
        // Fetched values as a live game holds them.
        platform::DeviceStore& store = *engine->Store();
        store.SetString("inter_placement", R"({"win_level": true, "lose_level": false, "retry_level": true})");
        store.SetString("booster_price_config", R"({"hammer": 200, "add_box": 450, "paint_brush": 300})");
        store.SetString("rw_coin_multiplier", "[1.5, 2, 3, 2, 1.5]");
        store.SetString("revive_ad_coin_threshold", "[100, 200, 300, 500]");
        store.SetString("diziv_udedaruve_config", R"({"enable":true,"nightmare_revive_cost":[280,380]})");
        auto record = GameData::CreateGameData();
        record->level = 40;
        GameData::Install(std::move(record));
        // The placement rule writes a log line per call; the sink's cost is not the rule's.
        platform::Debug::SetLogEnabled(false);
    }
    ~Fixture() {
        platform::Debug::SetLogEnabled(true);
        GameData::Install(nullptr);
        engine.reset();
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_ConfigsReviveCost(benchmark::State& state) {
    Shared();
    TempData::IsNightmareLevel = state.range(0) != 0;
    TempData::TotalRevive = 1;
    for (auto _ : state) benchmark::DoNotOptimize(Configs::REVIVE_COST());
    TempData::IsNightmareLevel = false;
    TempData::TotalRevive = 0;
    state.SetItemsProcessed(state.iterations());
}
// 0: a normal level; 1: a Nightmare level (the event configuration, parsed once and cached).
BENCHMARK(BM_ConfigsReviveCost)->Arg(0)->Arg(1);

void BM_ConfigsBoosterCost(benchmark::State& state) {
    Shared();
    for (auto _ : state) benchmark::DoNotOptimize(Configs::GetBoosterCost(1));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConfigsBoosterCost);

void BM_ConfigsInterPlacement(benchmark::State& state) {
    Shared();
    for (auto _ : state) benchmark::DoNotOptimize(Configs::CanShowInterPlacement("lose_level"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConfigsInterPlacement);

void BM_ConfigsCanNotShowInter(benchmark::State& state) {
    Shared();
    for (auto _ : state) benchmark::DoNotOptimize(Configs::CanNotShowInter(40));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConfigsCanNotShowInter);

void BM_ConfigsCanShowRwRevive(benchmark::State& state) {
    Shared();
    for (auto _ : state) benchmark::DoNotOptimize(Configs::CanShowRwRevive());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConfigsCanShowRwRevive);

void BM_ConfigsRwCoinMultipliers(benchmark::State& state) {
    Shared();
    for (auto _ : state) benchmark::DoNotOptimize(Configs::RW_COIN_MULTIPLIERS());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConfigsRwCoinMultipliers);

void BM_ConfigsReviveAdCoinThreshold(benchmark::State& state) {
    Shared();
    for (auto _ : state) benchmark::DoNotOptimize(Configs::ArrayReviveAdCoinThreshold());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConfigsReviveAdCoinThreshold);

}  // namespace
