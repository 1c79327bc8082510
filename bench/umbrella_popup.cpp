// The umbrella popup's refresh (UpdateState) as the screen runs it after each claim, box opening
// and stage change: the payload asked, the focused stage's every mission row initialised again
// with its entrance, every box's fill and look set, the final reward's effects and the countdown
// redrawn. Four missions over three stages, a player in the second stage with its first box
// opened. The event's answers are installed as the popup's tests install them, so the popup's own
// cost is measured; a guard run before each benchmark stops it when the popup lacks a row or a
// box, or when a refresh would start a stage change instead of redrawing.
// items_per_second is refreshes per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "events/seasonal/umbrella/UmbrellaConfigSO.h"
#include "events/seasonal/umbrella/UmbrellaPayload.h"
#include "events/seasonal/umbrella/ui/UmbrellaPopup.h"
#include "events/seasonal/umbrella/ui/UmbrellaWidgets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/BenchFolder.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

constexpr int kMissions = 4;
constexpr int kStages = 3;

class UmbrellaPopupWorld {
  public:
    UmbrellaPopupWorld() {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(platform::DateTime(2026, 6, 3, 3, 0, 0, platform::DateTimeKind::Utc));
        engine_ = std::make_unique<platform::Engine>(folder_.Options(false));
        auto record = GameData::CreateGameData();
        record->level = 40;
        record->isShowedUmbrellaTutorial = true;
        GameData::Install(std::move(record));
        config_ = platform::ScriptableObject::CreateInstance<UmbrellaConfigSO>();
        config_->globalMissions.resize(kMissions);
        for (int s = 0; s < kStages; ++s) {
            UmbrellaStageConfig stage;
            for (int m = 0; m < kMissions; ++m) stage.missionTargets.push_back({(m + 1) * 5 * (s + 1)});
            stage.reward.rewards = std::vector<Reward>{Reward(Reward::Type::Coins, 100 * (s + 1))};
            config_->stages.push_back(stage);
        }
        config_->finalReward.rewards = std::vector<Reward>{Reward(Reward::Type::Coins, 1000)};
        payload_ = std::make_shared<UmbrellaPayload>();
        payload_->currentStage = 1;
        payload_->claimedStageRewards = std::vector<int32_t>{0};
        for (int m = 0; m < kMissions; ++m) {
            MissionProgressData progress;
            progress.missionId = m;
            progress.currentAmount = 12 * (m + 1);
            progress.claimedStages = std::vector<int32_t>{0};
            if (m == 0) progress.claimedStages->push_back(1);
            payload_->progresses.push_back(progress);
        }
        UmbrellaPopupSource& source = UmbrellaPopup::source;
        source.isActive = [] { return true; };
        source.getPayload = [this] { return payload_; };
        source.initPayload = [] {};
        source.savePayload = [] {};
        source.config = [this] { return config_; };
        source.stageFill = [this](int32_t stage) {
            if (stage < payload_->currentStage) return 1.f;
            int claimed = 0;
            for (const MissionProgressData& p : payload_->progresses) claimed += p.claimedStages && std::find(p.claimedStages->begin(), p.claimedStages->end(), stage) != p.claimedStages->end() ? 1 : 0;
            return static_cast<float>(claimed) / kMissions;
        };
        source.finishStage = [] {};
        source.claimFinalReward = [] {};
        UmbrellaWidgetTemplates::RegisterTemplates();
        UmbrellaPopup::RegisterTemplates();
        PurchaseSuccessPopup::RegisterTemplate();
        popup_ = FrameManager::Instance()->Push<UmbrellaPopup>(UmbrellaPopup::TemplateName);
        engine_->RunFrames(2);
    }
    ~UmbrellaPopupWorld() {
        UmbrellaPopup::source.Reset();
        GameData::Install(nullptr);
        engine_.reset();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    UmbrellaPopup* Popup() const { return popup_.Get(); }
    platform::Engine& Engine() { return *engine_; }

    // Empty when the popup is fit to be measured; else what is wrong.
    const char* Guard() {
        UmbrellaPopup* popup = Popup();
        if (!popup || !popup->gameObject().activeInHierarchy()) return "the popup did not show";
        if (popup->missions.size() != kMissions) return "a mission row is missing";
        if (popup->stageRewards.size() != kStages) return "a stage box is missing";
        popup->UpdateState();
        if (popup->IsTransitioning() || popup->IsBlocked()) return "the refresh started a stage change";
        if (popup->CurrentFocusStageIndex() != payload_->currentStage) return "the refresh lost the focus";
        return nullptr;
    }

  private:
    BenchFolder folder_;
    std::unique_ptr<platform::Engine> engine_;
    UmbrellaConfigSO* config_ = nullptr;
    std::shared_ptr<UmbrellaPayload> payload_;
    platform::Ref<UmbrellaPopup> popup_;
};

void BM_PopupRefresh(benchmark::State& state) {
    UmbrellaPopupWorld world;
    if (const char* wrong = world.Guard()) {
        state.SkipWithError(wrong);
        return;
    }
    UmbrellaPopup* popup = world.Popup();
    int64_t refreshes = 0;
    for (auto _ : state) {
        popup->UpdateState();
        // The rows' entrances are tweens: a frame now and then lets them run out, as on screen.
        if (++refreshes % 64 == 0) {
            state.PauseTiming();
            world.Engine().RunFrames(1);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["rows"] = static_cast<double>(popup->missions.size());
}
BENCHMARK(BM_PopupRefresh);

}  // namespace
