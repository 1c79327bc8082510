#include "events/cards/stamp_card/StampCardStepSO.h"

#include <utility>

#include "events/cards/CardConfig.h"
#include "events/cards/stamp_card/StampCardManager.h"
#include "events/cards/stamp_card/StampCardRewardedPackFlow.h"
#include "events/cards/stamp_card/StampCardTrackingService.h"
#include "events/cards/stamp_card/ui/StampCardPopupFlow.h"
#include "events/cards/ui/CardRewardPopup.h"
#include "home/flow/HomeFlowSteps.h"
#include "platform/engine/Debug.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"

bool StampCardStepSO::OnCanExecute() {
    StampCardManager* manager = StampCardManager::Find();
    if (!manager || !manager->ShouldExecuteCurrentPresentation()) return false;
    const StampCardPresentationReason reason = manager->CurrentPresentationReason();
    if (reason == StampCardPresentationReason::QualifyingPack) MarkForceBypassThisCycle();
    return SetResultOk(static_cast<int32_t>(reason));
}

platform::Routine StampCardStepSO::OnExecute() {
    co_await StampCardPopupFlow::ShowQueuedPresentation();
    co_await StampCardRewardedPackFlow::OpenRewardedCardPacks<StampCardStepSO>(cardConfig);
}

bool StampCardPendingRewardStepSO::OnCanExecute() {
    StampCardManager* manager = StampCardManager::Find();
    if (!manager || !manager->HasPendingRewardToClaim()) return false;
    MarkForceBypassThisCycle();
    return SetResultOk(1);
}

platform::Routine StampCardPendingRewardStepSO::OnExecute() {
    StampCardManager* manager = StampCardManager::Find();
    StampCardRewardGrant grant;
    if (!manager || !manager->TryClaimNextExpiredReward(grant)) co_return;
    // Granted and saved by the claim: the popup only presents it.
    FrameManager* frames = FrameManager::Instance();
    if (!frames || !frames->GetFrame<PurchaseSuccessPopup>()) {
        platform::Debug::LogWarning(MissingPopupWarning);
    } else {
        const std::string placement = StampCardTrackingService::GetPlacementForTier(grant.Tier);
        // Named before the wait: a closure with captures built inside a co_await is destroyed twice.
        std::function<void(PurchaseSuccessPopup*)> setUp = [&grant, &placement](PurchaseSuccessPopup* popup) {
            popup->Init(grant.Rewards, BigRewardType::StampCard, nullptr, false, nullptr, placement, false, false);
        };
        platform::Routine shown = frames->PushAndWait<PurchaseSuccessPopup>(std::move(setUp));
        co_await std::move(shown);
    }
    co_await StampCardRewardedPackFlow::OpenRewardedCardPacks<StampCardPendingRewardStepSO>(cardConfig);
}

void RegisterStampCardHomeFlowSteps() {
    HomeFlowSteps::Register<StampCardStepSO>(StampCardStepSO::StepName);
    HomeFlowSteps::Register<StampCardPendingRewardStepSO>(StampCardPendingRewardStepSO::StepName);
    StampCardRewardedPackFlow::SetCardRewardPopupOpener(
        [](CardConfigSO&, CardPackType type, std::function<void()> onClosed) {
            FrameManager* frames = FrameManager::Instance();
            CardRewardPopup* popup = frames ? frames->Push<CardRewardPopup>([type, &onClosed](CardRewardPopup* shown) {
                shown->Init(type, std::move(onClosed), /*isFreeCardStart=*/false);
            })
                                            : nullptr;
            if (!popup) platform::Debug::LogError("StampCardRewardedPackFlow: the pack-opening screen could not open");
            return popup != nullptr;
        });
}

void UnregisterStampCardHomeFlowSteps() { StampCardRewardedPackFlow::SetCardRewardPopupOpener({}); }
