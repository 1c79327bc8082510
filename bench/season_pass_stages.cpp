// MasterPassService::ConvertToStage for every row of a 30-stage table (the token count at each of
// its 31 thresholds), as the pass board and the home button ask it per row: each call resolves the
// record's effective skin (the month window and the remote switches) and looks up its table.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "events/streaks/season_pass/MasterPassService.h"
#include "support/SeasonPassBenchGame.h"

namespace {

void BM_ConvertToStagePerRow(benchmark::State& state) {
    SeasonPassBenchGame game;
    std::vector<int32_t> rows;
    for (int32_t stage = 0; stage <= SeasonPassBenchGame::kStages; ++stage)
        rows.push_back(stage * SeasonPassBenchGame::kTokensPerStage);
    for (auto _ : state) {
        int32_t sum = 0;
        for (int32_t tokens : rows) sum += MasterPassService::ConvertToStage(game.pass, tokens);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}
BENCHMARK(BM_ConvertToStagePerRow);

}  // namespace
