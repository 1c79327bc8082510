/*
 * Connects the stamp card to the home flow through two steps: one shows the queued popup
 * presentation, the other claims a reward still owed from an ended cycle. In both, OnCanExecute
 * decides from the manager's state whether there is work, and OnExecute shows the popup and then
 * drains the waiting card packs. Registration also installs the popup opener those drains depend
 * on.
 */
#include "events/cards/stamp_card/StampCardStepSO.h"

#include <utility>

#include "events/cards/CardConfig.h"
#include "events/cards/stamp_card/StampCardManager.h"
#include "events/cards/stamp_card/StampCardRewardedPackFlow.h"
#include "events/cards/stamp_card/ui/StampCardPopup.h"
#include "events/cards/stamp_card/ui/StampCardPopupFlow.h"
#include "home/flow/HomeFlowSteps.h"
#include "ui_kit/frames/FrameManager.h"

bool StampCardStepSO::OnCanExecute() {
    StampCardManager* manager = StampCardManager::Find();
    if (!manager || !manager->ShouldExecuteCurrentPresentation()) return false;
    const StampCardPresentationReason reason = manager->CurrentPresentationReason();
    // Among the presentation reasons, only a qualifying pack asks for the bypass; the others leave
    // it unmarked.
    if (reason == StampCardPresentationReason::QualifyingPack) MarkForceBypassThisCycle();
    return SetResultOk(static_cast<int32_t>(reason));
}

platform::Routine StampCardStepSO::OnExecute() {
    co_await StampCardPopupFlow::ShowQueuedPresentation();
    // Runs after the presentation has finished, so card-pack popups follow the stamp card; the
    // step's own type is the pause key.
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
    // The claim happens here and not in OnCanExecute, so the check alone grants nothing. If it
    // yields no reward now, the step ends without draining packs.
    if (!manager || !manager->TryClaimNextExpiredReward(grant)) co_return;
    // Granted and saved by the claim: the popup only presents it.
    if (FrameManager* frames = StampCardPopup::GrantPresenter(MissingPopupWarning)) {
        platform::Routine shown = StampCardPopup::PresentGrant(*frames, std::move(grant));
        co_await std::move(shown);
    }
    co_await StampCardRewardedPackFlow::OpenRewardedCardPacks<StampCardPendingRewardStepSO>(cardConfig);
}

void RegisterStampCardHomeFlowSteps() {
    HomeFlowSteps::Register<StampCardStepSO>(StampCardStepSO::StepName);
    HomeFlowSteps::Register<StampCardPendingRewardStepSO>(StampCardPendingRewardStepSO::StepName);
    // Needed for both steps' drains: while no opener is set, they finish without opening a pack.
    StampCardRewardedPackFlow::SetCardRewardPopupOpener(
        [](CardConfigSO& config, CardPackType type, std::function<void()> onClosed) {
            return config.ShowCardRewardPopup(type, std::move(onClosed));
        });
}

void UnregisterStampCardHomeFlowSteps() {
    // An empty opener also ends a running drain the next time it tries to open a pack.
    StampCardRewardedPackFlow::SetCardRewardPopupOpener({});
}
