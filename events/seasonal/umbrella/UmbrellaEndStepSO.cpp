#include "events/seasonal/umbrella/UmbrellaEndStepSO.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/EventCycleManager.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/seasonal/umbrella/UmbrellaCardHooks.h"
#include "events/seasonal/umbrella/UmbrellaPayload.h"
#include "events/seasonal/umbrella/UmbrellaServiceOps.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"
#include "player_data/cloud/EventIds.h"
#include "shop/BigRewardType.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

// The event's joined cycle, over by time.
bool JoinedAndFinishedByTime() {
    EventCycleManager* cycles = EventCycleManager::Instance();
    UserEventCycleSnapshot snapshot;
    return cycles && cycles->TryGetJoinedSnapshot(EventIds::Umbrella, snapshot) && snapshot.isFinishedByTime;
}

// Shared by the presentation's two continuations. The shared presentation may let go of both
// unrun (a later push replaces them): the hand-out then ends a frame later rather than leave the
// flow paused for good; never while the engine goes away.
struct EndFlowGuard {
    EndFlowGuard() = default;
    EndFlowGuard(const EndFlowGuard&) = delete;
    EndFlowGuard& operator=(const EndFlowGuard&) = delete;
    ~EndFlowGuard() {
        if (!UmbrellaEndStepSO::IsEndFlowOpen() || !platform::Engine::Current() || platform::Application::isQuitting())
            return;
        platform::Tweens::DelayedCall(0.f, [] { UmbrellaEndStepSO::CloseEndFlow(); });
    }
};

}  // namespace

bool UmbrellaEndStepSO::OnCanExecute() {
    if (_isEndFlowOpen) return false;
    UmbrellaServiceOps& ops = UmbrellaServiceOps::Current();
    if (!ops.IsEnable()) return false;
    if (!JoinedAndFinishedByTime()) return false;
    const auto payload = ops.GetPayLoad();
    if (!payload) return false;
    const bool finalWaiting = ops.IsAllStageCompleted() && !payload->claimedFinalReward;
    if (!ops.CheckAnyStageRewardClaimable() && !finalWaiting) return false;
    return SetResultOk(1);
}

platform::Routine UmbrellaEndStepSO::OnExecute() {
    _isEndFlowOpen = true;
    UmbrellaServiceOps& ops = UmbrellaServiceOps::Current();
    std::unique_ptr<std::vector<Reward>> granted = ops.ClaimAllAvailableRewards();
    if (!granted || granted->empty()) {
        CloseEndFlow();
        co_return;
    }
    std::vector<Reward> rewards = std::move(*granted);
    ops.MarkSessionEnded();
    OnEndRewardsGranted.Invoke(rewards);
    if (HomeFlowManager::HasInstance()) HomeFlowManager::Instance()->PauseFlow<UmbrellaEndStepSO>(PauseReason);

    FrameManager* frames = FrameManager::Instance();
    PurchaseSuccessPopup* popup = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
    if (!popup) {
        // Granted already: without a presentation to end it, the hand-out ends now rather than leave
        // the flow paused for good.
        platform::Debug::LogWarning("UmbrellaEndStepSO - OnExecute: the end rewards' presentation could not open");
        CloseEndFlow();
        co_return;
    }
    // A card pack waiting to be opened: the presentation hands over to its opening when it hides,
    // and the flow goes on once that has finished.
    auto guard = std::make_shared<EndFlowGuard>();
    std::function<void(FrameBase*)> onHidden = [guard](FrameBase*) {};
    if (!UmbrellaCardHooks::HasPackWaiting()) onHidden = [guard](FrameBase*) { CloseEndFlow(); };
    popup->Init(std::move(rewards), BigRewardType::Umbrella, std::move(onHidden), /*overrideCoin=*/false,
                [guard] { CloseEndFlow(); }, "", /*useOrderedRows=*/false, /*useSingleRow=*/false);
    // The flow stays paused at this step until CloseEndFlow.
}

void UmbrellaEndStepSO::CloseEndFlow() {
    if (!_isEndFlowOpen) return;
    _isEndFlowOpen = false;
    if (Metricove::Exists())
        if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::party_duties))
            feature->ResetTimeTaken();
    UmbrellaServiceOps::Current().MarkSessionEnded();
    if (HomeFlowManager::HasInstance()) HomeFlowManager::Instance()->ResumeFlow<UmbrellaEndStepSO>(ResumeReason);
}
