// The heaviest shipped level in play on the booted game. The level is chosen from the level files'
// data (the position of the shipped order whose file holds the most pieces, inner layers counted),
// so no other level is built and no other level's objects sit in the frame loop.
//  - BM_LevelFrameWaitingForTap: one frame while the level waits for a tap;
//  each benchmark on a game booted for it alone, so none inherits what another one played.
//  - BM_HeaviestLevelByAutoPlayer: whole levels played by the automatic player to their end, won
//    or lost (the level's seed changes each round): wins and losses, and game seconds over wall
//    seconds for won and lost levels apart and together (game_x);
//  - BM_HeaviestLevelFrames: the same levels with every frame timed: the mean and the worst frame,
//    and when the worst came, in frames after the first tap.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "support/BootedGame.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr double kSpikeSeconds = 0.5e-3;

long PeakMemoryKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The waiting level's frames change as its timers run (idle hints, heart clocks), so every run
// times the same frames: its own freshly booted game, one seed, and a fixed count of frames (ten
// seconds of game time).
constexpr int kWaitingFrames = 600;

void BM_LevelFrameWaitingForTap(benchmark::State& state) {
    bench::BootedGame game;
    if (!game.ready || !game.EnterLevel()) {
        state.SkipWithError("the level did not start");
        return;
    }
    for (auto _ : state) game.engine.Tick();
    state.counters["pieces"] = GameManager::Instance() ? GameManager::Instance()->initialRuviCount : 0;
    state.counters["level_id"] = game.level.id;
}
BENCHMARK(BM_LevelFrameWaitingForTap)->Unit(benchmark::kMicrosecond)->Iterations(kWaitingFrames)->Repetitions(3);

// Per outcome: levels, game seconds and wall seconds.
struct Outcome {
    int64_t levels = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    double Speed() const { return wallSeconds > 0 ? gameSeconds / wallSeconds : 0; }
};

// One level played to its end by the automatic player.
struct Play {
    bool ended = false;
    bool won = false;
    double gameSeconds = 0;
    double wallSeconds = 0;
    int64_t firstTapFrame = -1;
    std::vector<double> frameSeconds;  // when asked for
};

// Plays the entered level to its end, judged as the host judges it: a raised player level is a
// win, a closed level without one a loss.
Play PlayLevel(bench::BootedGame& game, bool timeFrames) {
    Play play;
    const int32_t before = GameData::Instance() ? GameData::Instance()->level : 0;
    AutoPlayer player;
    const double gameStart = Time::timeAsDouble();
    const auto wallStart = Clock::now();
    for (int frame = 0; frame < bench::kLevelFrames; ++frame) {
        if (timeFrames) {
            const auto tickStart = Clock::now();
            game.engine.Tick();
            play.frameSeconds.push_back(std::chrono::duration<double>(Clock::now() - tickStart).count());
        } else {
            game.engine.Tick();
        }
        if (GameData::Instance() && GameData::Instance()->level > before) {
            play.won = play.ended = true;
            break;
        }
        GameManager* manager = GameManager::Instance();
        if (!manager || manager->IsGameOver()) {
            play.ended = manager != nullptr;
            break;
        }
        if (player.Update(Time::deltaTime()) && play.firstTapFrame < 0) play.firstTapFrame = frame;
    }
    play.gameSeconds = Time::timeAsDouble() - gameStart;
    play.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    return play;
}

// Whole levels, a new deal of box colours and choices each round (the same every run).
void BM_HeaviestLevelByAutoPlayer(benchmark::State& state) {
    bench::BootedGame game;
    if (!game.ready) return state.SkipWithError("the game did not boot");
    Outcome won, lost;
    int32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        Random::InitState(seed++);
        const bool entered = game.EnterLevel();
        state.ResumeTiming();
        if (!entered) return state.SkipWithError("the level did not start");
        const Play play = PlayLevel(game, false);
        if (!play.ended) return state.SkipWithError("the level did not end");
        Outcome& outcome = play.won ? won : lost;
        ++outcome.levels;
        outcome.gameSeconds += play.gameSeconds;
        outcome.wallSeconds += play.wallSeconds;
        state.PauseTiming();
        const bool left = game.LeaveLevel();
        state.ResumeTiming();
        if (!left) return state.SkipWithError("the level's end did not return to Home");
    }
    const Outcome all{won.levels + lost.levels, won.gameSeconds + lost.gameSeconds,
                      won.wallSeconds + lost.wallSeconds};
    state.counters["pieces"] = game.level.pieces;
    state.counters["level_id"] = game.level.id;
    state.counters["wins"] = double(won.levels);
    state.counters["losses"] = double(lost.levels);
    state.counters["game_x"] = all.Speed();
    state.counters["won_game_x"] = won.Speed();
    state.counters["lost_game_x"] = lost.Speed();
    state.counters["won_game_s"] = won.levels ? won.gameSeconds / double(won.levels) : 0;
    state.counters["lost_game_s"] = lost.levels ? lost.gameSeconds / double(lost.levels) : 0;
    state.counters["peak_kb"] = double(PeakMemoryKb());
}
BENCHMARK(BM_HeaviestLevelByAutoPlayer)->Unit(benchmark::kMillisecond)->Iterations(8);

// Every frame of whole levels timed. The game repeats exactly for a seed, the machine's other
// users do not: each level is played kReplays times with its seed, and a frame's time is its
// least over the replays, so a frame the CPU was taken away from does not pass for a slow one.
void BM_HeaviestLevelFrames(benchmark::State& state) {
    constexpr int kReplays = 3;
    bench::BootedGame game;
    if (!game.ready) return state.SkipWithError("the game did not boot");
    int64_t frames = 0, spikes = 0, unrepeated = 0;
    double total = 0, worst = 0;
    int64_t worstAfterFirstTap = -1;
    int32_t seed = 1;
    for (auto _ : state) {
        std::vector<double> least;
        int64_t firstTap = -1;
        for (int replay = 0; replay < kReplays; ++replay) {
            Random::InitState(seed);
            if (!game.EnterLevel()) return state.SkipWithError("the level did not start");
            const Play play = PlayLevel(game, true);
            if (!play.ended) return state.SkipWithError("the level did not end");
            if (!game.LeaveLevel()) return state.SkipWithError("the level's end did not return to Home");
            for (double seconds : play.frameSeconds) total += seconds;
            frames += static_cast<int64_t>(play.frameSeconds.size());
            if (replay == 0) {
                least = play.frameSeconds;
                firstTap = play.firstTapFrame;
                continue;
            }
            if (play.frameSeconds.size() != least.size() || play.firstTapFrame != firstTap) ++unrepeated;
            least.resize(std::min(least.size(), play.frameSeconds.size()));
            for (size_t i = 0; i < least.size(); ++i) least[i] = std::min(least[i], play.frameSeconds[i]);
        }
        ++seed;
        for (size_t i = 0; i < least.size(); ++i) {
            if (least[i] > kSpikeSeconds) ++spikes;
            if (least[i] > worst) {
                worst = least[i];
                worstAfterFirstTap = firstTap < 0 ? -1 : static_cast<int64_t>(i) - firstTap;
            }
        }
    }
    state.counters["levels"] = double(state.iterations());
    state.counters["mean_frame_us"] = frames ? 1e6 * total / double(frames) : 0;
    state.counters["worst_frame_us"] = 1e6 * worst;
    state.counters["worst_after_tap1"] = double(worstAfterFirstTap);
    state.counters["frames_over_500us"] = double(spikes);
    state.counters["unrepeated_replays"] = double(unrepeated);
}
BENCHMARK(BM_HeaviestLevelFrames)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
