// The ultimate pass bought at stage 3 of a 30-stage pass: the purchase of the main skin lifts the
// tokens ten stages (to stage 13), marks stage zero claimed, saves the record, sends the tracking
// event and one feature stage per stage crossed, and raises the heart refresh. Each iteration
// starts from the same unbought record. Counters: store flushes and stages crossed per purchase.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "gameplay/TempData.h"
#include "support/SeasonPassBenchGame.h"

namespace {

void BM_UltimatePassSkipsTenStages(benchmark::State& state) {
    SeasonPassBenchGame game;
    const MasterPassConfigManagement::Data* entry = MasterPassConfigManagement::Instance()->FindData(0);
    if (!entry) {
        state.SkipWithError("no main pass entry");
        return;
    }
    const std::string ultimate = entry->ultimatePassIAP;
    constexpr int32_t kStart = 3 * SeasonPassBenchGame::kTokensPerStage;
    constexpr int32_t kTarget = 13 * SeasonPassBenchGame::kTokensPerStage;
    const int64_t flushesBefore = game.flushes;
    for (auto _ : state) {
        game.pass->purchasePremiumPass = false;
        game.pass->premiumStageClaimed.clear();
        game.pass->tokens = kStart;
        MasterPassConfigManagement::OnPassPurchaseSuccess(game.pass, ultimate, false);
        if (game.pass->tokens != kTarget || !game.pass->purchasePremiumPass) state.SkipWithError("no ten-stage skip");
    }
    state.counters["flushes"] =
        benchmark::Counter(static_cast<double>(game.flushes - flushesBefore) / static_cast<double>(state.iterations()));
    state.counters["stages"] = 10;
    state.SetItemsProcessed(state.iterations());
    TempData::PurchasedMasterPassTicket = false;
    TempData::PreMasterPassTokenCollectedForPopup = 0;
    TempData::UseUpdateMasterPassTokenCollectPopup = false;
}
BENCHMARK(BM_UltimatePassSkipsTenStages);

}  // namespace
