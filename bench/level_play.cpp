// The heaviest shipped level in play on the booted game. The level is chosen from the level files'
// data (the position of the shipped order whose file holds the most pieces, inner layers counted),
// so no other level is built and no other level's objects sit in the frame loop.
//  - BM_LevelFrameWaitingForTap: one frame while the level waits for a tap;
//  each benchmark on a game booted for it alone, so none inherits what another one played.
//  - BM_HeaviestLevelByAutoPlayer: whole levels played by the automatic player to their end, won
//    or lost (the level's seed changes each round): wins and losses, and game seconds over wall
//    seconds for won and lost levels apart and together (game_x);
//  - BM_HeaviestLevelFrames: the same levels with every frame timed: the mean and the worst frame,
//    and when the worst came, in frames after the first tap;
//  - BM_AutoPlayerPerFrame: the automatic player's own time a frame on the same levels;
//  - BM_AutoPlayerLook: its look from what it keeps against a full look, in the same frames.
// Every benchmark checks the level it played is the heaviest (its id and pieces), else it fails.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <string>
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
    if (const std::string wrong = game.NotTheHeaviest(); !wrong.empty()) return state.SkipWithError(wrong.c_str());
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
        if (const std::string wrong = game.NotTheHeaviest(); !wrong.empty())
            return state.SkipWithError(wrong.c_str());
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
            if (const std::string wrong = game.NotTheHeaviest(); !wrong.empty())
                return state.SkipWithError(wrong.c_str());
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
    state.counters["pieces"] = game.level.pieces;
    state.counters["level_id"] = game.level.id;
    state.counters["levels"] = double(state.iterations());
    state.counters["mean_frame_us"] = frames ? 1e6 * total / double(frames) : 0;
    state.counters["worst_frame_us"] = 1e6 * worst;
    state.counters["worst_after_tap1"] = double(worstAfterFirstTap);
    state.counters["frames_over_500us"] = double(spikes);
    state.counters["unrepeated_replays"] = double(unrepeated);
}
BENCHMARK(BM_HeaviestLevelFrames)->Unit(benchmark::kMillisecond)->Iterations(8);

// The automatic player's own time on whole levels of the heaviest level: only its Update (the
// choice of a piece, the look over the model, its gestures) is timed, once a frame, the game's
// frame itself not. choice_us_per_frame: its mean time a frame; worst_us: its slowest frame;
// us_per_decision: its time over its decisions (taps, misses and turns), where nearly all of it
// goes.
void BM_AutoPlayerPerFrame(benchmark::State& state) {
    bench::BootedGame game;
    if (!game.ready) return state.SkipWithError("the game did not boot");
    double seconds = 0, worst = 0;
    int64_t frames = 0, decisions = 0;
    int32_t seed = 1;
    for (auto _ : state) {
        Random::InitState(seed++);
        if (!game.EnterLevel()) return state.SkipWithError("the level did not start");
        if (const std::string wrong = game.NotTheHeaviest(); !wrong.empty())
            return state.SkipWithError(wrong.c_str());
        AutoPlayer player;
        const int32_t before = GameData::Instance() ? GameData::Instance()->level : 0;
        double levelSeconds = 0;
        for (int frame = 0; frame < bench::kLevelFrames; ++frame) {
            game.engine.Tick();
            if (GameData::Instance() && GameData::Instance()->level > before) break;
            GameManager* manager = GameManager::Instance();
            if (!manager || manager->IsGameOver()) break;
            const auto start = Clock::now();
            player.Update(Time::deltaTime());
            const double took = std::chrono::duration<double>(Clock::now() - start).count();
            levelSeconds += took;
            worst = std::max(worst, took);
            ++frames;
        }
        player.Lift();
        decisions += player.Taps() + player.Misses() + player.Turns();
        seconds += levelSeconds;
        // Only the player's time counts; the game's frames and the way back home do not.
        state.SetIterationTime(levelSeconds);
        if (!game.LeaveLevel()) return state.SkipWithError("the level's end did not return to Home");
    }
    state.counters["pieces"] = game.level.pieces;
    state.counters["frames"] = double(frames);
    state.counters["choice_us_per_frame"] = frames ? 1e6 * seconds / double(frames) : 0;
    state.counters["us_per_decision"] = decisions ? 1e6 * seconds / double(decisions) : 0;
    state.counters["worst_us"] = 1e6 * worst;
}
BENCHMARK(BM_AutoPlayerPerFrame)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();

// The automatic player's look (its choice of what to do next) on whole levels of the heaviest
// level, from what it keeps between looks against a look over every node of the index, in the
// same frames: in every frame where the player is free to look, both looks are made, in turns
// (which goes first alternates), each timed apart; the player then plays on as usual. kept_us
// and full_us: the mean look; ratio: kept over full, summed over all looks; looks: the frames
// looked in. The two choices must be the same in every frame, else the benchmark fails.
void BM_AutoPlayerLook(benchmark::State& state) {
    bench::BootedGame game;
    if (!game.ready) return state.SkipWithError("the game did not boot");
    double kept = 0, full = 0;
    int64_t looks = 0, turn = 0;
    int32_t seed = 1;
    for (auto _ : state) {
        Random::InitState(seed++);
        if (!game.EnterLevel()) return state.SkipWithError("the level did not start");
        if (const std::string wrong = game.NotTheHeaviest(); !wrong.empty())
            return state.SkipWithError(wrong.c_str());
        AutoPlayer player;
        const int32_t before = GameData::Instance() ? GameData::Instance()->level : 0;
        double levelSeconds = 0;
        for (int frame = 0; frame < bench::kLevelFrames; ++frame) {
            game.engine.Tick();
            if (GameData::Instance() && GameData::Instance()->level > before) break;
            GameManager* manager = GameManager::Instance();
            if (!manager || manager->IsGameOver()) break;
            if (!player.Busy() && AutoPlayer::CanTap()) {
                AutoPlayer::Choice choices[2];
                const bool keptFirst = (turn++ & 1) == 0;
                for (int pass = 0; pass < 2; ++pass) {
                    const bool fullLook = (pass == 0) != keptFirst;
                    const auto start = Clock::now();
                    choices[fullLook ? 1 : 0] = player.Choose(fullLook);
                    const double took = std::chrono::duration<double>(Clock::now() - start).count();
                    (fullLook ? full : kept) += took;
                    if (!fullLook) levelSeconds += took;
                }
                if (!(choices[0] == choices[1]))
                    return state.SkipWithError("the kept look chose otherwise than the full look");
                ++looks;
            }
            player.Update(Time::deltaTime());
        }
        player.Lift();
        state.SetIterationTime(levelSeconds);
        if (!game.LeaveLevel()) return state.SkipWithError("the level's end did not return to Home");
    }
    state.counters["pieces"] = game.level.pieces;
    state.counters["looks"] = double(looks);
    state.counters["kept_us"] = looks ? 1e6 * kept / double(looks) : 0;
    state.counters["full_us"] = looks ? 1e6 * full / double(looks) : 0;
    state.counters["ratio"] = full > 0 ? kept / full : 0;
}
BENCHMARK(BM_AutoPlayerLook)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();

}  // namespace
