// Saving a realistic full player record: a month of coin spend history, full cosmetics lists,
// booster stock and tutorials, event flags. Save writes the whole JSON text into the device
// store and flushes it to disk; ToJson is the serialisation alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "player_data/record/GameData.h"

namespace {

std::unique_ptr<GameData> FullRecord() {
    auto data = GameData::CreateGameData();
    data->isNewUser = false;
    data->uid = "3f0c9a52-8d1e-4b6a-9c77-2e5d1f0a8b34";
    data->coin = 123456;
    data->level = 842;
    data->playerName = "Nguyễn Thị Mai";
    for (int t = 0; t < 5; ++t) {
        data->boosters.push_back({static_cast<BoosterType>(t), 10 + t});
        data->shownBoosterTutorials.push_back({static_cast<BoosterType>(t), true});
    }
    const platform::DateTime today(2026, 12, 26);
    for (int d = 0; d < 30; ++d)
        data->_coinSpendHistory.push_back(
            {(today - platform::TimeSpan::FromDays(d)).ToString("yyyy-MM-dd"), 900 + d});
    for (int d = 0; d < 8; ++d)
        data->_coinSpend8dHistory.push_back(
            {(today - platform::TimeSpan::FromDays(d)).ToString("yyyy-MM-dd"), 900 + d});
    for (int i = 0; i < 60; ++i) {
        data->listAvatarSaveData.push_back({"Avatar_" + std::to_string(i), i % 7, i % 3 == 0});
        data->listFrameSaveData.push_back({"Frame_" + std::to_string(i), i % 5, i % 2 == 0});
        data->listBadgeSaveData.push_back({"Badge_" + std::to_string(i), i % 4, i % 4 == 0});
        data->listHomeData.push_back("Avatar_" + std::to_string(i));
        data->listFrameData.push_back("Frame_" + std::to_string(i));
    }
    for (int i = 0; i < 10; ++i) {
        data->claimedDays.push_back(i % 7);
        data->cardPackStreakOpen.push_back({static_cast<CardPackType>(i), i});
        data->unReClaimableRewards.push_back("reward_" + std::to_string(i));
        data->cachedJustStartFlag.push_back("event_" + std::to_string(i));
    }
    const std::string now =
        platform::DateTime(2026, 12, 26, 9, 30, 0, platform::DateTimeKind::Utc).ToString("o");
    data->startCoinOffersTime = data->hardLevelKitStartTime = data->hardLevelKitEndTime = now;
    data->timeUserStartGame = data->timeStartPlayCardAlbumEvent = data->_heartTimeStart = now;
    data->levelProgressionSnapshot = {"set_b", 300, 349, {}, "v7"};
    for (int i = 300; i <= 349; ++i) data->levelProgressionSnapshot.levelIds.push_back(i * 3);
    data->welcomeBack.laterOfflineReturns.resize(6);
    data->totalOocIapPurchaseAmount = 54.97f;
    return data;
}

void BM_GameDataToJson(benchmark::State& state) {
    auto data = FullRecord();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = data->ToJson();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GameDataToJson);

void BM_GameDataSave(benchmark::State& state) {
    char pattern[] = "/tmp/tanglory-bench-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    {
        platform::EngineOptions options;
        options.dataDir = dir;
        platform::Engine engine(options);
        GameData::Install(FullRecord());
        for (auto _ : state) GameData::Save(true);
        GameData::Install(nullptr);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameDataSave)->Unit(benchmark::kMicrosecond);

void BM_GameDataLoad(benchmark::State& state) {
    char pattern[] = "/tmp/tanglory-bench-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    {
        platform::EngineOptions options;
        options.dataDir = dir;
        platform::Engine engine(options);
        GameData::Install(FullRecord());
        GameData::Save(true);
        for (auto _ : state) GameData::Load();
        GameData::Install(nullptr);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameDataLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
