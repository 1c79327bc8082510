// The grant of an accepted gift-code claim with 20 rewards, as the handler runs it once the
// service has answered: the reward mapping (two ids the game does not know are left out, so 18
// are granted), the grants through the common reward path (each saves the player record), the
// claim id into the history, the history saved with the local save clock and the cloud save
// started, then the reward presentation pushed. There is no wait manager, so the presentation
// opens at once. The history is emptied between iterations (outside the timing), so every
// iteration records its claim into a history of `history` earlier ids.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ui_kit/frames/FrameManager.h"
#include "home/gift_code/RuviGiftCodeHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/record/GameData.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/BenchFolder.h"

namespace {

// Opens the answer handling to the benchmark.
class BenchGiftCodeHandler : public RuviGiftCodeHandler {
  public:
    using RuviGiftCodeHandler::OnSuccessClaimGiftCode;
};

GiftCodeResponseData TwentyRewards() {
    const char* ids[] = {"REWARD_COIN", "REWARD_HAMMER_BOOSTER", "REWARD_CLEAN_BOOSTER",
                         "REWARD_SCISSOR_BOOSTER", "REWARD_HEART_TIME"};
    GiftCodeResponseData answer;
    answer.status = "claimed";
    answer.claim_time = "2026-12-28T10:00:00+00:00";
    for (int i = 0; i < 18; ++i) answer.rewards.push_back({ids[i % 5], 10 + i});
    answer.rewards.push_back({"REWARD_MYSTERY", 1});
    answer.rewards.push_back({"REWARD_UNKNOWN", 2});
    return answer;
}

void BM_GiftCodeGrant(benchmark::State& state) {
    BenchFolder dir;
    platform::EngineOptions options = dir.Options(false);
    options.exclusiveStore = true;
    platform::Engine engine(options);
    GameData::Load();
    PurchaseSuccessPopup::RegisterTemplate();
    auto* handler = platform::GameObject::Create("GiftCode")->AddComponent<BenchGiftCodeHandler>();
    GiftCodeResponseData answer = TwentyRewards();
    GiftCodePayload earlier;
    for (int i = 0; i < state.range(0); ++i)
        earlier.claims_history.push_back("claim-earlier-" + std::to_string(i));

    int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GiftCodeHandler::SavePayload(earlier, false);
        CloudSyncService::ClearRequests();
        answer.id = "claim-" + std::to_string(n++);
        state.ResumeTiming();

        handler->OnSuccessClaimGiftCode(answer);

        state.PauseTiming();
        if (auto* popup = FrameManager::Instance()->CheckShowingFrame<PurchaseSuccessPopup>())
            popup->Hide(nullptr, /*instant=*/true);
        state.ResumeTiming();
    }
    GameData::Install(nullptr);
}
BENCHMARK(BM_GiftCodeGrant)->ArgName("history")->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
