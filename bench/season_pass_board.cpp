// A refresh of the season pass board (MasterPassPopup::RefreshUI) over its 31 stage rows at the
// last stage of a premium cycle with bank tokens: every row's statuses from the claim lists, the
// header's bank count, the activate mark and the bonus bank. The board is the shipped template;
// its rows are the main pass's row template.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "events/streaks/season_pass/ui/MasterPassItem.h"
#include "events/streaks/season_pass/ui/MasterPassPopup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "support/SeasonPassBenchGame.h"

namespace {

void BM_BoardRefreshOf31RowsWithTheBank(benchmark::State& state) {
    SeasonPassBenchGame game;
    MasterPassPopup::RegisterTemplates();
    game.pass->tokens = SeasonPassBenchGame::kStages * SeasonPassBenchGame::kTokensPerStage;
    game.pass->bankTokens = 47;
    game.pass->freeStageClaimed = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    game.pass->premiumStageClaimed = {0, 1, 2, 3, 4};
    MasterPassService::SavePayload(game.pass);
    platform::GameObject* object = platform::Instantiate("MasterPassPopup");
    auto* board = object ? object->GetComponent<MasterPassPopup>() : nullptr;
    if (!board) std::abort();
    board->Show();
    if (board->NumItem() != SeasonPassBenchGame::kStages + 1 || board->Items().size() != 31u) std::abort();
    for (auto _ : state) {
        board->RefreshUI(0.f, false);
        benchmark::DoNotOptimize(board->Items().front()->FreeItemStatus());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(board->Items().size()));
    platform::Object::DestroyImmediate(object);
}
BENCHMARK(BM_BoardRefreshOf31RowsWithTheBank);

}  // namespace
