// The no-ads pass in the purchase pipeline. A recorded pass pack (route 21) shows the count form
// of the success popup and then the pass's info popup, after the coin flight when coins came with
// it; on the home scene the input stays blocked in between.
#include "shop/vip/NoAdsVipPassPurchaseRoute.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Scene.h"
#include "player_data/record/GameData.h"
#include "shop/IAPPurchaseHooks.h"
#include "shop/IAPPurchaseRoutes.h"
#include "shop/NoAdsPopup.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "shop/vip/NoAdsBundleStepSO.h"
#include "shop/vip/NoAdsVipPass.h"
#include "shop/vip/NoAdsVipPassInfoPopup.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

using Context = IAPManager::PurchaseContext;

void RouteVipPass(IAPManager& manager, Context& c) {
    GameData::Instance()->SetPlaceClaimCardPack(std::string(IapLogicIds::Name(c.entry.logicId)));
    if (!NoAdsVipPass::IsHoldingFlow()) {
        if (auto* flow = HomeFlowManager::Instance())
            NoAdsVipPass::SetAfterPurchaseFlow(flow->PauseCurrentFlow("no_ads_vip_pass_info"));
    }
    const bool waitCoinSplash = c.coin > 0;
    const bool blockDuringSplash = waitCoinSplash && platform::SceneManager::GetActiveScene().name == "Home";

    // The blocks taken when the popup hides, released by the info action.
    struct Blocks {
        platform::Ref<HomeFrame> home;
        bool menuBarBlocked = false;
    };
    auto blocks = std::make_shared<Blocks>();
    auto info = [blocks] {
        if (auto* frames = FrameManager::Instance()) frames->Push<NoAdsVipPassInfoPopup>();
        if (HomeFrame* home = blocks->home.Get()) home->UnblockInput();
        blocks->home = nullptr;
        if (blocks->menuBarBlocked) {
            blocks->menuBarBlocked = false;
            if (auto* menu = MenuBarManager::Instance()) menu->UnlockMenuBar();
        }
    };

    auto* frames = FrameManager::Instance();
    const bool instanceEmpty = !manager.PurchaseSuccessPopupInstance;
    PurchaseSuccessPopup* popup = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
    if (!popup) {
        platform::Debug::LogError(std::string(IAPManager::LogTag) +
                                  "the purchase-success popup could not open");
        // Nothing will hide: show the info at once so the paused flow is not left waiting on it.
        if (c.onFinishSplash) c.onFinishSplash();
        info();
        return;
    }
    if (instanceEmpty) manager.PurchaseSuccessPopupInstance = popup;
    auto onFinishSplash = c.onFinishSplash;
    std::function<void()> finish;
    if (waitCoinSplash) {
        finish = [onFinishSplash, info] {
            if (onFinishSplash) onFinishSplash();
            info();
        };
    } else {
        finish = onFinishSplash;
    }
    popup->Init(0, c.coin, c.infiHeart, c.hole, c.clean, c.basket, 0, BigRewardType::Iap, std::move(finish),
                0, 0, 0, 0, 0, 0, 0, c.noAdMinutes, c.rvTicket);
    auto onHide = c.onHide;
    popup->SetActionHide([onHide, info, blocks, waitCoinSplash, blockDuringSplash](FrameBase*) {
        if (onHide) onHide();
        if (!waitCoinSplash) {
            info();
        } else if (blockDuringSplash) {
            if (auto* home = platform::FindObjectOfType<HomeFrame>()) {
                home->BlockInput();
                blocks->home = home;
            }
            if (auto* menu = MenuBarManager::Instance()) {
                menu->BlockMenuBar();
                blocks->menuBarBlocked = true;
            }
        }
    });
}

}  // namespace

void RegisterNoAdsVipPassPurchaseRoute() {
    IAPPurchaseHooks::IsVipPassLogicId = [](IapLogicId id) { return NoAdsVipPass::IsVipPassLogicId(id); };
    IAPPurchaseHooks::RecordVipPass = [](IapLogicId id) { return NoAdsVipPass::RecordPurchase(id); };
    IAPPurchaseRoute route;
    route.route = 21;
    route.takes = [](const Context& c) { return c.vipRecorded; };
    route.run = RouteVipPass;
    IAPPurchaseRoutes::Add("no_ads_vip_pass", std::move(route));
    // A bundle bought in the no-ads popup holds the home flow's bundle step.
    NoAdsPopup::OnBundleBought = [] {
        if (HomeFlowManager* flow = HomeFlowManager::Instance())
            flow->PauseFlow<NoAdsBundleStepSO>("NoAdsPopup purchase");
    };
}

void UnregisterNoAdsVipPassPurchaseRoute() {
    IAPPurchaseRoutes::Remove("no_ads_vip_pass");
    IAPPurchaseHooks::IsVipPassLogicId = nullptr;
    IAPPurchaseHooks::RecordVipPass = nullptr;
    NoAdsPopup::OnBundleBought = nullptr;
}
