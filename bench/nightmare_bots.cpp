// The simulated rivals of a Nightmare group, as the offline board asks for them every time the
// leaderboard popup opens without a fresh service answer:
//  - BM_GenerateRivals: 49 rivals out of the 600-name pool, skipping one real member's name;
//  - BM_BuildGroupBoard: the whole 50-row board for one real member, and for 20 real members
//    with scores (the sort and the merge on top of the shuffle).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "events/nightmare/DizivUdedaruveBots.h"

namespace {

void BM_GenerateRivals(benchmark::State& state) {
    const std::vector<std::string> real{"EmilyS"};
    DizivUdedaruveBotPool::Names();  // built once per run; not part of a board
    for (auto _ : state) {
        auto bots = DizivUdedaruveBots::Generate("xxipmkmf_gvgz_d_ljrjuljdt_ygf_79310282", 49, &real);
        benchmark::DoNotOptimize(bots);
    }
}
BENCHMARK(BM_GenerateRivals);

void BM_BuildGroupBoard(benchmark::State& state) {
    std::vector<DizivUdedaruveLeaderboardEntry> real;
    for (int64_t i = 0; i < state.range(0); ++i) {
        DizivUdedaruveLeaderboardEntry row;
        row.Name = "member" + std::to_string(i);
        row.Tokens = static_cast<int32_t>((i * 37) % 200);
        row.UserId = "u" + std::to_string(i);
        real.push_back(row);
    }
    DizivUdedaruveBotPool::Names();
    for (auto _ : state) {
        auto board = DizivUdedaruveBots::BuildGroupBoard("xxipmkmf_gvgz_d_ljrjuljdt_ygf_79310282", &real);
        benchmark::DoNotOptimize(board);
    }
}
BENCHMARK(BM_BuildGroupBoard)->Arg(1)->Arg(20);

}  // namespace
