#pragma once
// A game with the season pass running, for the pass benchmarks: a private folder whose resources
// hold the shipped remote-value table and a main-pass configuration of 30 stages of 10 tokens
// (thresholds 0, 10, ..., 300; a bank of at most 3000 coins), the main pass switched on, the
// remote layer ready (the feature events reach the embedded analytics backend as in a session),
// a player at level 20 and a started premium cycle to the end of next month, kept in the event
// payload store. No cycle manager: the pass's window is the calendar month, as the fallback
// gives it. The store's flushes are counted.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "events/EventPayloadStorage.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "BenchFolder.h"

struct SeasonPassBenchGame {
    static constexpr int32_t kStages = 30;
    static constexpr int32_t kTokensPerStage = 10;

    BenchFolder dir;
    std::unique_ptr<platform::Engine> engine;
    MasterPassPayload* pass = nullptr;
    int64_t flushes = 0;

    SeasonPassBenchGame() {
        const auto table = dir / "resources" / "RemoteConfig" / "RemoteConfigData.json";
        std::filesystem::create_directories(table.parent_path());
        std::filesystem::copy_file(platform::Resources::DefaultRoot() / "RemoteConfig" / "RemoteConfigData.json", table,
                                   std::filesystem::copy_options::overwrite_existing);
        const auto config = dir / "resources" / "Configs" / "MasterPassConfigManagement.json";
        std::filesystem::create_directories(config.parent_path());
        std::ofstream(config) << ConfigText();

        engine = std::make_unique<platform::Engine>(dir.Options(true));
        FirebaseManager::Instance();
        if (!engine->RunUntil([] { return FirebaseManager::IsReady(); }, 120)) std::abort();
        engine->Store()->SetInt("masterpass_event", 1);
        GameData::Load();
        GameData::Instance()->SetLevel(20);
        MasterPassConfigManagement* management = MasterPassConfigManagement::Instance();
        if (!management) std::abort();
        management->Init();

        MasterPassPayload started;
        started.isInitialized = started.joinedSession = started.startedSession = true;
        started.purchasePremiumPass = true;
        started.lastLoginUnixTime = platform::DateTime::UtcNow().ToUnixTimeSeconds();
        started.endEventUnixTime = started.lastLoginUnixTime + 60LL * 24 * 3600;
        MasterPassService::SavePayload(&started);
        pass = MasterPassService::FindPayload();
        if (!pass || management->MaxStage(pass) != kStages) std::abort();
        engine->Store()->SetFlushObserver([this](bool, const std::string&) { ++flushes; });
    }
    ~SeasonPassBenchGame() {
        engine->Store()->SetFlushObserver(nullptr);
        EventPayloadStorage::ForgetAll();
        FirebaseManager::RefreshUserLapseProperty = nullptr;
        GameData::Install(nullptr);
        engine.reset();
    }
    SeasonPassBenchGame(const SeasonPassBenchGame&) = delete;
    SeasonPassBenchGame& operator=(const SeasonPassBenchGame&) = delete;

    static std::string ConfigText() {
        std::string stages = R"({"stage": 0, "tokenRequired": 0})";
        for (int32_t stage = 1; stage <= kStages; ++stage)
            stages += R"(, {"stage": )" + std::to_string(stage) + R"(, "tokenRequired": )" +
                      std::to_string(kTokensPerStage) + "}";
        return R"({"allData": [{"eventId": 0, "remoteConfigName": "masterpass_event", "monthlyBeginEvent": 0, )"
               R"("config": {"maxCoinBank": 3000, "stages": [)" +
               stages + "]}}]}";
    }
};
