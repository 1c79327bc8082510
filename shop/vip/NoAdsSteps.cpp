// The three no-ads home-flow steps: the bundle, the VIP pass's daily gift and the run-out pass.
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "ads/RuzIRE.h"
#include "ads/rules/DailyNoAdsService.h"
#include "ads/rules/NoAdsPromptService.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "shop/NoAdsPopup.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "shop/vip/NoAdsBundleStepSO.h"
#include "shop/vip/NoAdsVipPass.h"
#include "shop/vip/NoAdsVipPassDailyStepSO.h"
#include "shop/vip/NoAdsVipPassExpiredStepSO.h"
#include "shop/vip/NoAdsVipPassPopup.h"
#include "ui_kit/widgets/SplashItem.h"

namespace {

// The VIP popup's purchase callbacks: the flow waits at the step from the purchase until the
// post-purchase info popup is tapped away.
template <class Step>
std::function<void()> PauseAt() {
    return [] {
        if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->PauseFlow<Step>("no_ads_vip_pass");
    };
}
template <class Step>
std::function<void()> ResumeAt() {
    return [] {
        if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->ResumeFlow<Step>("no_ads_vip_pass");
    };
}

bool HoldsCoins(const std::vector<Reward>& rewards) {
    for (const Reward& reward : rewards)
        if (reward.type == Reward::Type::Coins && reward.amount > 0) return true;
    return false;
}

}  // namespace

// ---- no-ads bundle ----

bool NoAdsBundleStepSO::OnCanExecute() {
    if (RuzIRE::IsNoAds() || !NoAdsPromptService::IsEligibleLevel()) return false;
    if (!NoAdsPromptService::IsAdChoiceEnabled() && NoAdsPromptService::HasPendingFirstPrompt()) {
        MarkForceBypassThisCycle();
        return SetResultOk(static_cast<int32_t>(Reason::FirstTime));
    }
    // Only asked after a level: asking drops an offer that can no longer be shown.
    const HomeFlowManager* flow = HomeFlowManager::Instance();
    if (flow && flow->IsGameToHome() && DailyNoAdsService::CanShowPendingOffer())
        return SetResultOk(static_cast<int32_t>(Reason::DailyInterstitial));
    return false;
}

platform::Routine NoAdsBundleStepSO::OnExecute() {
    if (RuzIRE::IsNoAds()) {
        DailyNoAdsService::ConsumePendingOffer();
        co_return;
    }
    if (GetReason() == static_cast<int32_t>(Reason::FirstTime)) NoAdsPromptService::ClearPendingFirstPrompt();
    FrameManager* frames = FrameManager::Instance();
    if (!frames) co_return;
    NoAdsPopup::RegisterTemplate();
    bool pushed = false;
    std::function<void(NoAdsPopup*)> onPushed = [frames, &pushed](NoAdsPopup* popup) {
        if (!popup) return;  // nothing was pushed
        pushed = true;
        popup->uiManager = frames;
        // The popup is cached: a close action an earlier opener left on it (the banner button's
        // pass offer) must not add a second pass offer to the one this step makes after it.
        popup->Init(nullptr);
        DailyNoAdsService::ConsumePendingOffer();
    };
    co_await frames->PushAndWait<NoAdsPopup>(std::move(onPushed));
    if (!pushed) co_return;
    // A bought bundle made no-ads owned: the pass is not offered after it.
    if (RuzIRE::IsNoAds() || !NoAdsVipPass::CanSellAny()) co_return;
    co_await NoAdsVipPassPopup::ShowAndWait(IAPPlacement::reach_level, PauseAt<NoAdsBundleStepSO>(),
                                            ResumeAt<NoAdsBundleStepSO>());
}

// ---- VIP pass daily gift ----

bool NoAdsVipPassDailyStepSO::OnCanExecute() {
    if (!NoAdsVipPass::CanClaimToday()) return false;
    MarkForceBypassThisCycle();
    return SetResultOk(0);
}

platform::Routine NoAdsVipPassDailyStepSO::OnExecute() {
    std::optional<std::vector<Reward>> gift = NoAdsVipPass::ClaimToday();
    if (!gift) co_return;
    TempData::IsPauseUpdateCoinBar = HoldsCoins(*gift);

    // Released on every way out, a stopped routine included.
    struct Blocks {
        platform::Ref<HomeFrame> home;
        bool menuBar = false;
        ~Blocks() {
            if (HomeFrame* frame = home.Get()) frame->UnblockInput();
            if (menuBar)
                if (MenuBarManager* menu = MenuBarManager::Instance()) menu->UnlockMenuBar();
        }
    } blocks;
    if (platform::Engine::Current()) {
        if (HomeFrame* home = platform::FindObjectOfType<HomeFrame>()) {
            blocks.home = home;
            home->BlockInput();
        }
    }
    if (MenuBarManager* menu = MenuBarManager::Instance()) {
        blocks.menuBar = true;
        menu->BlockMenuBar();
    }

    FrameManager* frames = FrameManager::Instance();
    PurchaseSuccessPopup* popup = nullptr;
    if (frames) {
        std::vector<Reward> rewards = *gift;
        popup = frames->Push<PurchaseSuccessPopup>([&rewards](PurchaseSuccessPopup* shown) {
            shown->Init(std::move(rewards), BigRewardType::NoAdsVipPassDaily, nullptr, true, nullptr, "",
                        false, false);
        });
    }
    if (!popup) {
        // Nothing flies to the coin bar without the presentation.
        TempData::IsPauseUpdateCoinBar = false;
        co_return;
    }
    platform::Ref<PurchaseSuccessPopup> shown(popup);
    while ((shown && shown->gameObject().activeInHierarchy()) || SplashItem::IsSplashing()) {
        if (platform::SceneManager::GetActiveScene().name != "Home") break;
        co_await platform::WaitForNextFrame{};
    }
}

// ---- VIP pass run out ----

bool NoAdsVipPassExpiredStepSO::OnCanExecute() {
    if (!NoAdsVipPass::CanShowExpiredPopup()) return false;
    return SetResultOk(0);
}

platform::Routine NoAdsVipPassExpiredStepSO::OnExecute() {
    if (!NoAdsVipPass::CanSellAny()) co_return;
    if (!NoAdsVipPass::ConsumeExpiry()) co_return;
    co_await NoAdsVipPassPopup::ShowAndWait(IAPPlacement::home_auto_popup,
                                            PauseAt<NoAdsVipPassExpiredStepSO>(),
                                            ResumeAt<NoAdsVipPassExpiredStepSO>());
}
