#pragma once
// The game booted on a fresh data directory, for benchmarks of a level in play. The level is the
// heaviest of the shipped order, chosen from the level files' data (the most pieces, inner layers
// counted), so no other level is built and no other level's objects sit in the frame loop.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "boot/GameEntry.h"
#include "boot/GameScenes.h"
#include "gameplay/level/AutoPlayer.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "level_flow/outcome/ContinuePopup.h"
#include "level_flow/outcome/LosePopup.h"
#include "level_flow/outcome/WinPopup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "BenchFolder.h"

namespace bench {

inline constexpr int kBootFrames = 60 * 120;
inline constexpr int kLevelFrames = 60 * 900;

struct HeaviestLevel {
    int32_t position = 1;
    int32_t id = 1;
    int32_t pieces = 0;
};

// The order position whose level file holds the most pieces; only the files' data is read.
inline HeaviestLevel FindHeaviestLevel() {
    HeaviestLevel best;
    GeneralConfig* config = GeneralConfig::Current();
    if (!config) return best;
    for (int32_t position = 1; position <= config->TotalLevel(); ++position) {
        const int32_t id = config->GetRealLevelByOrder(position);
        std::ifstream in(
            platform::Resources::FileFor(std::string(LevelTemplates::Prefix) + std::to_string(id)),
            std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        const auto data = LevelTemplates::Parse(text.str(), error);
        if (data && data->TotalPieceCount() > best.pieces) best = {position, id, data->TotalPieceCount()};
    }
    return best;
}

struct BootedGame {
    BenchFolder folder;  // first, so the engine is gone (its store flushed) before the folder goes
    platform::Engine engine;
    HeaviestLevel level;
    bool ready = false;

    static platform::EngineOptions Options(const std::filesystem::path& dir) {
        platform::EngineOptions options;
        options.dataDir = dir;
        options.exclusiveStore = true;  // as the game host runs it
        return options;
    }

    // A data directory of its own, so each benchmark boots a game from nothing.
    BootedGame() : engine(Options(folder.path())) {
        platform::Debug::SetLogEnabled(false);
        platform::Random::InitState(1);
        GameScenes::Register();
        platform::SceneManager::LoadScene(GameScenes::EntryScene);
        ready = engine.RunUntil(
            [] {
                auto* entry = dynamic_cast<GameEntry*>(KitEntryScene::Instance());
                return entry && entry->IsBootFinished() &&
                       platform::SceneManager::GetActiveScene().name != "Entry";
            },
            kBootFrames);
        level = FindHeaviestLevel();
    }
    ~BootedGame() {
        engine.Quit();
    }

    // Enters the heaviest level through the scene flow and runs until it takes taps. The level
    // scene loads the position of the versioned order (the position not looping, once the record
    // has loop data), not the level number: both are set to the heaviest's position, and a win
    // moves neither for the next entry.
    bool EnterLevel() {
        if (GameData* data = GameData::Instance()) {
            data->level = level.position;
            if (data->currentLevelNotLoop != 0) data->currentLevelNotLoop = level.position;
            data->isPlayingLoopLastVer = false;
        }
        // The scene change builds a new level manager; the old one (if any) must not answer.
        platform::Ref<GameManager> previous(GameManager::Instance());
        if (!GameScenes::PlayFromHome()) return false;
        return engine.RunUntil(
            [&previous] {
                GameManager* manager = GameManager::Instance();
                return manager && manager != previous.Get() && AutoPlayer::CanTap() &&
                       AutoPlayer::ChoosePiece();
            },
            kLevelFrames);
    }

    // The level in play is the heaviest one: its level id and its pieces (inner layers counted)
    // are the heaviest's. Empty when so, else what was played instead.
    std::string NotTheHeaviest() const {
        const GameManager* manager = GameManager::Instance();
        if (!manager) return "no level in play";
        if (manager->realCurrentLevel == level.id && manager->initialRuviCount == level.pieces) return {};
        return "played level " + std::to_string(manager->realCurrentLevel) + " of " +
               std::to_string(manager->initialRuviCount) + " pieces, not the heaviest (level " +
               std::to_string(level.id) + ", " + std::to_string(level.pieces) + " pieces)";
    }

    // Takes the level's ending back to "Home": a won level shows the win popup, whose Next (the
    // plain reward) goes on; a lost one shows the continue popup, declined panel by panel, then the
    // lose popup, whose Home goes there.
    bool LeaveLevel() {
        return engine.RunUntil(
            [] {
                if (platform::SceneManager::GetActiveScene().name == GameEntry::HomeScene) return true;
                auto shown = [](const auto* popup) { return popup && popup->gameObject().activeInHierarchy(); };
                auto* win = platform::FindObjectOfType<WinPopup>();
                if (shown(win) && !win->IsClicked() && win->btnNext) win->btnNext->Press();
                auto* revive = platform::FindObjectOfType<ContinuePopup>();
                if (shown(revive) && !revive->IsClicked() && !revive->IsFlipping() && revive->btnClose)
                    revive->btnClose->Press();
                auto* lose = platform::FindObjectOfType<LosePopup>();
                if (shown(lose) && !lose->IsClicked() && lose->btnHome) lose->btnHome->Press();
                return false;
            },
            kLevelFrames);
    }
};

// Each benchmark boots its own game (one engine at a time), with the same seed and a fresh data
// directory, so what one benchmark played never shapes the frames another one times.

}  // namespace bench
