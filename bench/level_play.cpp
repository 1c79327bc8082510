// A level in play on the booted game, with the largest shipped level (the most pieces over every
// layer): the cost of one frame while the level waits for a tap, and a whole level played by the
// automatic player from its load to its win (simulated frames per second, peak memory).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "framework/boot/GameEntry.h"
#include "framework/boot/GameScenes.h"
#include "gameplay/level/AutoPlayer.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "player_data/record/GameData.h"

namespace {

using namespace platform;

constexpr int kBootFrames = 60 * 120;
constexpr int kLevelFrames = 60 * 900;

// The order position whose template has the most pieces.
int32_t LargestLevelPosition() {
    GeneralConfig* config = GeneralConfig::Current();
    if (!config) return 1;
    int32_t best = 1, bestCount = -1;
    for (int32_t position = 1; position <= config->TotalLevel(); ++position) {
        const int32_t id = config->GetRealLevelByOrder(position);
        auto* root = Resources::Load<GameObject>(std::string(LevelTemplates::Prefix) + std::to_string(id));
        auto* holder = root ? root->GetComponent<LevelRuviInfoHolder>() : nullptr;
        if (holder && holder->totalRuviPartCount > bestCount) {
            best = position;
            bestCount = holder->totalRuviPartCount;
        }
    }
    return best;
}

// The game booted on a fresh data directory.
struct Game {
    std::filesystem::path dir;
    Engine engine;
    int32_t position = 1;
    bool ready = false;

    static EngineOptions Options(const std::filesystem::path& dir) {
        EngineOptions options;
        options.dataDir = dir;
        return options;
    }

    Game()
        : dir(std::filesystem::temp_directory_path() / ("tanglory-bench-" + std::to_string(::getpid()))),
          engine(Options(dir)) {
        Debug::SetLogEnabled(false);
        GameScenes::Register();
        SceneManager::LoadScene(GameScenes::EntryScene);
        ready = engine.RunUntil(
            [] {
                auto* entry = dynamic_cast<GameEntry*>(KitEntryScene::Instance());
                return entry && entry->IsBootFinished() && SceneManager::GetActiveScene().name != "Entry";
            },
            kBootFrames);
        position = LargestLevelPosition();
    }
    ~Game() {
        engine.Quit();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Enters the largest level from "Home"'s Play and runs until it takes taps.
    bool EnterLevel() {
        if (GameData* data = GameData::Instance()) data->level = position;
        // The scene change builds a new level manager; the old one (if any) must not answer.
        Ref<GameManager> previous(GameManager::Instance());
        if (!GameScenes::PlayFromHome()) return false;
        return engine.RunUntil(
            [&previous] {
                GameManager* manager = GameManager::Instance();
                return manager && manager != previous.Get() && AutoPlayer::CanTap() &&
                       AutoPlayer::ChoosePiece();
            },
            kLevelFrames);
    }
};

Game& SharedGame() {
    static Game game;
    return game;
}

long PeakMemoryKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_LevelFrameInPlay(benchmark::State& state) {
    Game& game = SharedGame();
    if (!game.ready || !game.EnterLevel()) {
        state.SkipWithError("the level did not start");
        return;
    }
    for (auto _ : state) game.engine.Tick();
    state.counters["pieces"] = GameManager::Instance() ? GameManager::Instance()->initialRuviCount : 0;
}
BENCHMARK(BM_LevelFrameInPlay)->Unit(benchmark::kMicrosecond);

void BM_WholeLevelByAutoPlayer(benchmark::State& state) {
    Game& game = SharedGame();
    if (!game.ready) {
        state.SkipWithError("the game did not boot");
        return;
    }
    int64_t frames = 0;
    int64_t wins = 0;
    double seconds = 0;
    for (auto _ : state) {
        if (!game.EnterLevel()) {
            state.SkipWithError("the level did not start");
            return;
        }
        const int32_t before = GameData::Instance() ? GameData::Instance()->level : 0;
        AutoPlayer player;
        auto start = std::chrono::steady_clock::now();
        int frame = 0;
        // Played to its end, won or lost: the cost of simulating a whole level is what is measured.
        for (; frame < kLevelFrames; ++frame) {
            game.engine.Tick();
            if (GameData::Instance() && GameData::Instance()->level > before) {
                ++wins;
                break;
            }
            GameManager* manager = GameManager::Instance();
            if (!manager || manager->isGameOver) break;
            player.Update(Time::deltaTime());
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += frame;
        if (frame >= kLevelFrames) {
            state.SkipWithError("the level did not end");
            return;
        }
        // Won or lost, the level's popup takes the player back to "Home" before the next round.
        game.engine.RunUntil([] { return SceneManager::GetActiveScene().name == GameEntry::HomeScene; },
                             kLevelFrames);
    }
    state.counters["wins"] = double(wins);
    state.counters["frames_per_s"] = seconds > 0 ? frames / seconds : 0;
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    state.counters["peak_kb"] = double(PeakMemoryKb());
}
BENCHMARK(BM_WholeLevelByAutoPlayer)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
