// The Nightmare attempt queue rewrites its whole stored text and flushes the device store after
// every change, so its cost grows with the number of unsent runs. The queue here holds runs the
// service never answers (a client that keeps every call), as after long offline play.
//  - BM_WinSave/entries:N: one win on a queue of N entries (the run in progress among them):
//    the entry is marked, the text of N entries written under "ynm_lb_attempt_queue" and flushed.
//    The run is played offline, so its close removes it again outside the timing;
//  - BM_RunBurst/entries:50: one whole run on a full queue, as the run glue drives it: Begin (the
//    oldest entry pushed out, the new one appended and marked online, two writes), Win (one
//    write) and CloseRun (a won, online-seen run stays: no write).
// The counter bytes is the stored text's size.
#include <benchmark/benchmark.h>

#include <string>

#include "events/nightmare/DizivUdedaruveAttempt.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbApi.h"
#include "platform/engine/Engine.h"
#include "platform/net/Network.h"
#include "platform/store/DeviceStore.h"
#include "support/BenchFolder.h"

namespace {

// Keeps every call unanswered, so the one send chain stays on the oldest entry.
class SilentLbApi final : public IDizivUdedaruveLbApi {
  public:
    void GetState(Callback) override {}
    void Join(const DizivUdedaruveLbPlayer&, int32_t, Callback) override {}
    void GetBoard(Callback) override {}
    void StartAttempt(const std::string&, const std::string&, Callback) override {}
    void CompleteAttempt(int32_t, bool, const std::string&, int32_t, int64_t, Callback) override {}
    void GetResult(Callback) override {}
    void UpdateProfile(const DizivUdedaruveLbPlayer&, Callback) override {}
};

// A queue of `entries` won runs, the last one closed.
void Fill(int64_t entries) {
    for (int64_t i = 0; i < entries; ++i) {
        DizivUdedaruveAttempt::Begin("nm_" + std::to_string(10 + i % 40));
        DizivUdedaruveAttempt::Win(static_cast<int32_t>(12 + i), static_cast<int32_t>(6 + i));
        DizivUdedaruveAttempt::CloseRun();
    }
}

void BM_WinSave(benchmark::State& state) {
    BenchFolder dir;
    platform::Engine engine(dir.Options(false));
    platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    SilentLbApi api;
    DizivUdedaruveLbApi::SetCurrent(&api);
    DizivUdedaruveAttempt::ResetForTests();
    Fill(state.range(0) - 1);
    platform::Network::SetReachability(platform::NetworkReachability::NotReachable);
    size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DizivUdedaruveAttempt::Begin("nm_07");
        state.ResumeTiming();
        DizivUdedaruveAttempt::Win(24, 12);
        state.PauseTiming();
        bytes = engine.Store()->GetString(DizivUdedaruveAttempt::QueuePrefKey).size();
        DizivUdedaruveAttempt::CloseRun();
        state.ResumeTiming();
    }
    platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    if (DizivUdedaruveAttempt::PendingCount() != state.range(0) - 1)
        state.SkipWithError("the queue does not hold the asked number of entries");
    state.counters["bytes"] = static_cast<double>(bytes);
    DizivUdedaruveAttempt::ResetForTests();
    DizivUdedaruveLbApi::SetCurrent(nullptr);
}
BENCHMARK(BM_WinSave)->ArgName("entries")->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_RunBurst(benchmark::State& state) {
    BenchFolder dir;
    platform::Engine engine(dir.Options(false));
    platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    SilentLbApi api;
    DizivUdedaruveLbApi::SetCurrent(&api);
    DizivUdedaruveAttempt::ResetForTests();
    Fill(state.range(0));
    for (auto _ : state) {
        DizivUdedaruveAttempt::Begin("nm_07");
        DizivUdedaruveAttempt::Win(24, 12);
        DizivUdedaruveAttempt::CloseRun();
    }
    if (DizivUdedaruveAttempt::PendingCount() != state.range(0))
        state.SkipWithError("the queue does not hold the asked number of entries");
    state.counters["bytes"] =
        static_cast<double>(engine.Store()->GetString(DizivUdedaruveAttempt::QueuePrefKey).size());
    DizivUdedaruveAttempt::ResetForTests();
    DizivUdedaruveLbApi::SetCurrent(nullptr);
}
BENCHMARK(BM_RunBurst)->ArgName("entries")->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
