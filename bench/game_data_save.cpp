// The player record's save and load, on two records: a played one (about 5 KB: a couple of weeks
// of play, a few cosmetics, booster stock and tutorials) and a full one (about 19 KB: a month of
// coin spend history, full cosmetics lists, event flags).
//  - ToJson: the serialisation alone;
//  - Save: one field changed each time (an unchanged text is skipped by the store), the whole
//    text into the device store and the flush into its file. Wall time includes waiting for the
//    disk, which other users of the machine share; CPU time is the process's own work;
//  - Load: the record read from the store's memory copy of the text (what a load during a run
//    costs), and EngineOpenThenGameDataLoad: a new engine opening the store from its file (read
//    from the page cache), then the load (what the first load of a run costs; open_us and
//    load_us apart).
//  - SavesPerLevelWin: the record's steps of one level win (start coins, revive count, next
//    level, history, daily day, the win popup's coins), with the saves it makes counted as
//    saves (flushes of the store) and timed as a whole; loop:1 with the level-loop data built,
//    whose level move saves after each loop field;
//  - SavesPerPurchase: the rewards of a coin pack (coins, three boosters, unlimited hearts)
//    granted through the common reward path, one save per grant (grouped:0), or the same grants
//    inside one reward transaction, which saves once (grouped:1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "player_data/record/GameData.h"
#include "support/BenchFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

// A player at level 64 after two weeks.
std::unique_ptr<GameData> PlayedRecord() {
    auto data = GameData::CreateGameData();
    data->isNewUser = false;
    data->uid = "3f0c9a52-8d1e-4b6a-9c77-2e5d1f0a8b34";
    data->coin = 1840;
    data->level = 64;
    data->playerName = "Mai";
    for (int t = 0; t < 5; ++t) {
        data->boosters.push_back({static_cast<BoosterType>(t), 2 + t});
        data->shownBoosterTutorials.push_back({static_cast<BoosterType>(t), true});
    }
    const platform::DateTime today(2026, 12, 26);
    for (int d = 0; d < 14; ++d)
        data->_coinSpendHistory.push_back(
            {(today - platform::TimeSpan::FromDays(d)).ToString("yyyy-MM-dd"), 100 + d});
    for (int d = 0; d < 8; ++d)
        data->_coinSpend8dHistory.push_back(
            {(today - platform::TimeSpan::FromDays(d)).ToString("yyyy-MM-dd"), 100 + d});
    for (int i = 0; i < 4; ++i) {
        data->listAvatarSaveData.push_back({"Avatar_" + std::to_string(i), i, i == 0});
        data->listFrameSaveData.push_back({"Frame_" + std::to_string(i), i, i == 0});
        data->listHomeData.push_back("Avatar_" + std::to_string(i));
    }
    for (int i = 0; i < 5; ++i) data->claimedDays.push_back(i);
    const std::string now =
        platform::DateTime(2026, 12, 26, 9, 30, 0, platform::DateTimeKind::Utc).ToString("o");
    data->timeUserStartGame = data->_heartTimeStart = now;
    data->levelProgressionSnapshot = {"set_b", 60, 69, {}, "v7"};
    for (int i = 60; i <= 69; ++i) data->levelProgressionSnapshot.levelIds.push_back(i * 3);
    return data;
}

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

using RecordMaker = std::unique_ptr<GameData> (*)();
RecordMaker MakerOf(const benchmark::State& state) {
    return state.range(0) == 0 ? &PlayedRecord : &FullRecord;
}

platform::EngineOptions OptionsFor(const std::filesystem::path& dir) {
    platform::EngineOptions options;
    options.dataDir = dir;
    options.exclusiveStore = true;  // as the game host runs it
    return options;
}

void BM_GameDataToJson(benchmark::State& state) {
    auto data = MakerOf(state)();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = data->ToJson();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GameDataToJson)->ArgName("full")->Arg(0)->Arg(1);

void BM_GameDataSave(benchmark::State& state) {
    BenchFolder dir;
    platform::Engine engine(OptionsFor(dir.path()));
    GameData::Install(MakerOf(state)());
    GameData* data = GameData::Instance();
    for (auto _ : state) {
        ++data->coin;  // one field changed, as after a reward
        GameData::Save(true);
    }
    state.counters["bytes"] = static_cast<double>(data->ToJson().size());
    GameData::Install(nullptr);
}
BENCHMARK(BM_GameDataSave)
    ->ArgName("full")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

void BM_GameDataLoad(benchmark::State& state) {
    BenchFolder dir;
    platform::Engine engine(OptionsFor(dir.path()));
    GameData::Install(MakerOf(state)());
    GameData::Save(true);
    for (auto _ : state) GameData::Load();
    GameData::Install(nullptr);
}
BENCHMARK(BM_GameDataLoad)->ArgName("full")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The first load of a run: a new engine opening the store from its file, then the load. The
// file was just written, so it is read from the page cache, not the disk; and most of the time is
// the engine's construction (its store's open, the file's read and parse included), reported
// apart as open_us, the record's load from the opened store as load_us.
void BM_EngineOpenThenGameDataLoad(benchmark::State& state) {
    BenchFolder dir;
    {
        platform::Engine engine(OptionsFor(dir.path()));
        GameData::Install(MakerOf(state)());
        GameData::Save(true);
        GameData::Install(nullptr);
    }
    double openSeconds = 0, loadSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        platform::Engine engine(OptionsFor(dir.path()));
        const auto opened = Clock::now();
        GameData::Load();
        const auto loaded = Clock::now();
        openSeconds += std::chrono::duration<double>(opened - start).count();
        loadSeconds += std::chrono::duration<double>(loaded - opened).count();
        state.SetIterationTime(std::chrono::duration<double>(loaded - start).count());
        state.PauseTiming();
        GameData::Install(nullptr);
        state.ResumeTiming();
    }
    state.counters["open_us"] = benchmark::Counter(1e6 * openSeconds, benchmark::Counter::kAvgIterations);
    state.counters["load_us"] = benchmark::Counter(1e6 * loadSeconds, benchmark::Counter::kAvgIterations);
    state.SetLabel("engine construction + load; file in the page cache");
}
BENCHMARK(BM_EngineOpenThenGameDataLoad)
    ->ArgName("full")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Counts the flushes of the engine's store while it lives.
struct SaveCounter {
    platform::DeviceStore* store;
    int64_t saves = 0;
    explicit SaveCounter(platform::Engine& engine) : store(engine.Store()) {
        store->SetFlushObserver([this](bool, const std::string&) { ++saves; });
    }
    ~SaveCounter() { store->SetFlushObserver(nullptr); }
};

void BM_GameDataSavesPerLevelWin(benchmark::State& state) {
    BenchFolder dir;
    platform::Engine engine(OptionsFor(dir.path()));
    GameData::Install(MakerOf(state)());
    GameData* data = GameData::Instance();
    if (state.range(1) == 1) {
        // Loop data built (every player once the catalogue is versioned): a level move also
        // advances the loop state and the passed display ids.
        data->maxLevelCurrentVer = data->maxLevelLastVer = 5000;
        data->currentLevelNotLoop = data->level;
        data->loopLevel = -1;
    }
    SaveCounter counter(engine);
    for (auto _ : state) {
        const int32_t won = data->level;
        data->SetCoinStartGame();
        data->ResetCountUseReviveAds();
        data->SetLevel(won + 1);
        data->UpdateLevelHistory(won);
        data->CheckIncreaseDailyDay();
        data->AddCoin(40, "reward", "level_win");
    }
    state.counters["saves"] =
        benchmark::Counter(static_cast<double>(counter.saves), benchmark::Counter::kAvgIterations);
    GameData::Install(nullptr);
}
BENCHMARK(BM_GameDataSavesPerLevelWin)
    ->ArgNames({"full", "loop"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

void BM_GameDataSavesPerPurchase(benchmark::State& state) {
    BenchFolder dir;
    platform::Engine engine(OptionsFor(dir.path()));
    GameData::Install(FullRecord());
    GameData* data = GameData::Instance();
    const std::vector<Reward> pack = {{Reward::Type::Coins, 1000},
                                      {Reward::Type::AddSlot, 1},
                                      {Reward::Type::Clean, 1},
                                      {Reward::Type::MagicBox, 1},
                                      {Reward::Type::HeartTime, 60}};
    const bool grouped = state.range(0) == 1;
    SaveCounter counter(engine);
    for (auto _ : state) {
        auto grant = [&] { RewardUtils::GrantRewards(pack, "iap", "shop", false, false, false); };
        if (grouped)
            data->CommitRewardMutation(grant);
        else
            grant();
    }
    state.counters["saves"] =
        benchmark::Counter(static_cast<double>(counter.saves), benchmark::Counter::kAvgIterations);
    GameData::Install(nullptr);
}
BENCHMARK(BM_GameDataSavesPerPurchase)
    ->ArgName("grouped")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
