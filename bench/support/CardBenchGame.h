#pragma once
// A game with only a card configuration, for the card benchmarks: a private folder whose
// resources hold the given "Configs/CardConfigSO" text, an engine on it, a fresh player record, and
// the store's flushes counted. Everything it installs is forgotten again when it goes.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "events/EventPayloadStorage.h"
#include "events/cards/CardAlbumSaveService.h"
#include "events/cards/CardConfig.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "BenchFolder.h"

struct CardBenchGame {
    BenchFolder dir;
    platform::Engine engine;
    CardConfigSO* config = nullptr;
    int64_t flushes = 0;

    explicit CardBenchGame(const std::string& cardConfigJson) : engine(Options(dir, cardConfigJson)) {
        GameData::Install(GameData::CreateGameData());
        CardConfig::ForgetConfig();
        CardAlbumSaveService::Forget();
        config = CardConfig::Config();
        engine.Store()->SetFlushObserver([this](bool, const std::string&) { ++flushes; });
    }
    ~CardBenchGame() {
        engine.Store()->SetFlushObserver(nullptr);
        EventPayloadStorage::ForgetAll();
        CardAlbumSaveService::Forget();
        CardConfig::ForgetConfig();
        GameData::Install(nullptr);
    }
    CardBenchGame(const CardBenchGame&) = delete;
    CardBenchGame& operator=(const CardBenchGame&) = delete;

  private:
    static platform::EngineOptions Options(const BenchFolder& dir, const std::string& cardConfigJson) {
        const auto path = dir / "resources" / "Configs" / "CardConfigSO.json";
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << cardConfigJson;
        return dir.Options(true);
    }
};
