// The host's simulate command as a person runs it: the built `tanglory simulate --days 30` on a
// fresh data directory, timed from the start of the process to its exit (90 launches at the
// defaults, each a boot, a home visit with its popups and four levels).
//  - BM_HostSimulate30Days: the defaults (--spend none, --ads watch).
//  - BM_HostSimulate30DaysWhale: the same with --spend whale (every offer the flow opens bought).
// Counters: days_per_s is simulated days over the process's wall seconds; game_x the game seconds
// of every level played (the summary's level time) over the process's wall seconds, boot, home,
// popups and heart waits included; levels the levels played (the summary's won and lost), wall_s
// the process's wall seconds. Fixed seed and start instant, so
// two builds play the same month.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <regex>
#include <string>

#include "support/BenchFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDays = 30;
// A run past this is a hang, not a figure.
constexpr int kTimeoutSeconds = 1800;

void Simulate(benchmark::State& state, const std::string& extra) {
    static const std::regex levelsLine(R"(summary levels: (\d+) won, (\d+) lost)");
    static const std::regex levelTimeLine(R"(summary level time: ([0-9.]+) game seconds)");
    double wallSeconds = 0, gameSeconds = 0;
    int levels = 0, days = 0;
    for (auto _ : state) {
        BenchFolder folder;
        const std::string command = "timeout " + std::to_string(kTimeoutSeconds) + " " TANGLORY_BINARY
                                    " simulate --days " + std::to_string(kDays) + " --seed 7" +
                                    " --start-time 2026-11-01T08:00:00+07:00 --log-level off --data-dir " +
                                    (folder / "data").string() + extra + " 2>&1";
        const auto start = Clock::now();
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            state.SkipWithError("cannot start tanglory");
            return;
        }
        std::string out;
        std::array<char, 4096> buffer{};
        while (fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
        const int status = pclose(pipe);
        wallSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError(("tanglory simulate failed:\n" + out.substr(out.size() > 2000 ? out.size() - 2000 : 0)).c_str());
            return;
        }
        std::smatch match;
        if (std::regex_search(out, match, levelsLine)) levels += std::stoi(match[1]) + std::stoi(match[2]);
        if (std::regex_search(out, match, levelTimeLine)) gameSeconds += std::stod(match[1]);
        days += kDays;
    }
    state.counters["days_per_s"] = wallSeconds > 0 ? days / wallSeconds : 0;
    state.counters["game_x"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["levels"] = benchmark::Counter(levels, benchmark::Counter::kAvgIterations);
    state.counters["wall_s"] = benchmark::Counter(wallSeconds, benchmark::Counter::kAvgIterations);
}

void BM_HostSimulate30Days(benchmark::State& state) {
    Simulate(state, "");
}
void BM_HostSimulate30DaysWhale(benchmark::State& state) {
    Simulate(state, " --spend whale");
}
BENCHMARK(BM_HostSimulate30Days)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_HostSimulate30DaysWhale)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
