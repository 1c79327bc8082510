// The host's play command as a soak runs it: the built `tanglory play --levels 100` on a fresh data
// directory, timed from the start of the process to its exit, so the boot, the home visits between
// levels and their popups count as they do for a person waiting on it.
//  - BM_HostPlay100Levels: game_x is the game seconds of the levels played (the sum of the level
//    lines' durations) over the process's wall seconds; levels is how many were played (won or
//    lost), wall_s the process's wall seconds.
// The run has a fixed seed and start instant so two builds play the same levels; otherwise it is
// the command's defaults.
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

constexpr int kLevels = 100;
// A run past this is a hang, not a figure.
constexpr int kTimeoutSeconds = 900;

struct HostRun {
    int exitCode = -1;
    std::string out;
    double wallSeconds = 0;
};

HostRun RunHost(const std::string& args) {
    HostRun run;
    const std::string command = "timeout " + std::to_string(kTimeoutSeconds) + " " TANGLORY_BINARY " " + args + " 2>&1";
    const auto start = Clock::now();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.out += buffer.data();
    const int status = pclose(pipe);
    run.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void BM_HostPlay100Levels(benchmark::State& state) {
    // "level 12 (id 40): won in 31 taps, 48.2 s, pieces ..."
    static const std::regex levelLine(R"(^level \d+ \(id \d+\): (won|lost) in \d+ taps, ([0-9.]+) s)");
    double gameSeconds = 0, wallSeconds = 0;
    int levels = 0;
    for (auto _ : state) {
        BenchFolder folder;
        const HostRun run =
            RunHost("play --levels " + std::to_string(kLevels) +
                    " --seed 1 --start-time 2026-03-01T10:00:00+00:00 --log-level off --data-dir " +
                    (folder / "data").string() + " --cloud-dir " + (folder / "cloud").string());
        if (run.exitCode != 0) {
            state.SkipWithError(("tanglory play ended with exit " + std::to_string(run.exitCode) + ":\n" +
                                 run.out.substr(run.out.size() > 2000 ? run.out.size() - 2000 : 0))
                                    .c_str());
            return;
        }
        wallSeconds += run.wallSeconds;
        size_t at = 0;
        while (at < run.out.size()) {
            size_t end = run.out.find('\n', at);
            if (end == std::string::npos) end = run.out.size();
            std::smatch match;
            const std::string line = run.out.substr(at, end - at);
            if (std::regex_search(line, match, levelLine)) {
                ++levels;
                gameSeconds += std::stod(match[2].str());
            }
            at = end + 1;
        }
    }
    state.counters["game_x"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["levels"] = benchmark::Counter(levels, benchmark::Counter::kAvgIterations);
    state.counters["wall_s"] = benchmark::Counter(wallSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HostPlay100Levels)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
