/*
 * Works in two halves joined by a reason code: OnCanExecute decides why the step runs and stores
 * that through SetResultOk, and OnExecute reads it back with GetReason. A Survey run shows the
 * popup and waits for the player's return, while a PendingReward run goes straight to the reward
 * check. ShowReward pauses the home flow before it shows anything, so each way out of it has to
 * lead to ResumeSurveyFlow.
 */
#include "home/survey/SurveyStepSO.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/survey/SurveyConfig.h"
#include "home/survey/SurveyPopup.h"
#include "home/survey/SurveyService.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "shop/presentation/PurchaseSuccessPopup.h"

namespace {

// Looks the manager up when called, so the callback handed to the reward popup holds no pointer to
// the manager or the step.
void ResumeSurveyFlow() {
    if (HomeFlowManager* manager = HomeFlowManager::Instance()) manager->ResumeFlow<SurveyStepSO>("");
}

}  // namespace

bool SurveyStepSO::OnCanExecute() {
    // An owed reward comes before a new offer: CanShowSurvey is not even asked.
    if (SurveyService::HasPendingReward()) {
        MarkForceBypassThisCycle();
        return SetResultOk(static_cast<int32_t>(Reason::PendingReward));
    }
    const HomeFlowManager* manager = HomeFlowManager::Instance();
    if (!SurveyService::CanShowSurvey(manager && manager->IsGameToHome())) return false;
    return SetResultOk(static_cast<int32_t>(Reason::Survey));
}

platform::Routine SurveyStepSO::OnExecute() {
    if (GetReason() == static_cast<int32_t>(Reason::Survey)) {
        // Comes before the frame check, so a Survey run calls it even when no popup can open.
        SurveyService::ConsumeWin();
        FrameManager* frames = FrameManager::Instance();
        if (!frames) co_return;
        // Shared, so the flag stays valid for whichever lives longer, the popup's callback or this
        // routine.
        auto opened = std::make_shared<bool>(false);
        SurveyPopup::RegisterTemplate();
        // Named before the wait: a lambda temporary inside a co_await expression is not safe here.
        std::function<void(SurveyPopup*)> onPushed = [opened](SurveyPopup* popup) {
            if (!popup) return;  // nothing was pushed
            popup->Init([opened] { *opened = true; });
        };
        co_await frames->PushAndWait<SurveyPopup>(std::move(onPushed));
        if (!*opened) co_return;
        co_await SurveyService::WaitForReturnFromExternalApp();
    }
    // Asked again after the wait, since coming back does not by itself mean that a reward is due.
    if (SurveyService::HasPendingReward()) co_await ShowReward();
}

platform::Routine SurveyStepSO::ShowReward() {
    FrameManager* frames = FrameManager::Instance();
    HomeFlowManager* manager = HomeFlowManager::Instance();
    const std::vector<Reward> rewards = SurveyConfig::CreateRewards();
    if (manager) manager->PauseFlow<SurveyStepSO>("");
    if (!frames) {
        ResumeSurveyFlow();
        co_return;
    }
    auto pushed = std::make_shared<bool>(false);
    // Copied into a local so that the callback need not capture this.
    const std::pair<std::string, float> giftBox{giftBoxSprite, giftBoxScale};
    std::function<void(PurchaseSuccessPopup*)> onPushed = [pushed, rewards, giftBox](PurchaseSuccessPopup* popup) {
        if (!popup) return;  // nothing was pushed: nothing is granted
        *pushed = true;
        TempData::IsPauseUpdateCoinBar = true;
        RewardUtils::GrantRewards(rewards, SurveyConfig::RewardReason, SurveyConfig::RewardPlacement,
                                  /*doCard=*/true, /*participatesInStampCard=*/false, /*showStampCardPopup=*/true);
        // Follows the grant with no co_await in between, so the step cannot run again while the
        // reward is granted but still unmarked.
        SurveyService::MarkRewardClaimed();
        popup->Init(rewards, BigRewardType::Survey, nullptr, /*overrideCoin=*/true, &ResumeSurveyFlow, "",
                    /*useOrderedRows=*/false, /*useSingleRow=*/false);
        popup->SetChestRectScale(giftBox.first, giftBox.second);
    };
    co_await frames->PushAndWait<PurchaseSuccessPopup>(std::move(onPushed));
    // Nothing could be shown: nothing was granted, and the flow must not stay paused.
    if (!*pushed) {
        platform::Debug::LogWarning("[HOMEFLOW] Survey reward: the presentation could not be opened");
        ResumeSurveyFlow();
    }
}
