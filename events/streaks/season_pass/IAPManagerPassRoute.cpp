// The pass products' route: the first premium product of a pass runs the pass purchase, grants the
// stage-zero rewards and shows the pass's own success popup; a second pass product bought while
// the pass is already premium, or one under a skin that has no purchase, grants nothing and shows
// nothing (left unconfirmed). Before the grant the pass
// claims its products, so the pipeline grants the pass's rewards instead of the catalogue's.
#include "events/streaks/season_pass/IAPManagerPassRoute.h"

#include <functional>
#include <string>
#include <utility>

#include "analytics/Metricove.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/ui/MasterPassPopup.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/PassPurchaseRewardGranter.h"
#include "framework/events/GameConst.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "shop/IAPPurchaseHooks.h"
#include "shop/IAPPurchaseRoutes.h"
#include "events/streaks/season_pass/MasterPassPurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

std::string PassRewardPlacement(const MasterPassPayload* payload) {
    return Metricove::FeatureName(MasterPassService::GetMetricoveFeatureType(payload));
}

void ShowPurchaseMasterPassSuccessPopup(MasterPassPayload* payload, const std::vector<Reward>& rewards,
                                        std::function<void()> onHide) {
    MasterPassPurchaseSuccessPopup* popup =
        MasterPassConfigManagement::PushMasterPassPurchaseSuccessPopup(payload);
    if (!popup) {
        // The pass's popups come with the season pass; the purchase is granted all the same.
        platform::Debug::LogWarning(std::string(IAPManager::LogTag) +
                                    "no pass purchase-success popup to show");
        return;
    }
    popup->Init(rewards);
    if (onHide) popup->SetActionHide([onHide = std::move(onHide)](FrameBase*) { onHide(); });
}

void ClaimPassProduct(IAPManager::PurchaseContext& c) {
    c.passPayload = MasterPassService::FindPayload();
    c.isPassProduct = MasterPassConfigManagement::IsPassIAP(c.passPayload, c.product.Id());
    c.resolution = c.isPassProduct
                       ? MasterPassConfigManagement::ResolveStageZeroPurchaseRewards(c.passPayload)
                       : StageZeroPurchaseRewardResolution::Empty();
}

}  // namespace

void RunPassPurchaseRoute(IAPManager&, IAPManager::PurchaseContext& c) {
    TempData::IsPauseUpdateCoinBar = false;
    MasterPassPayload* payload = c.passPayload;
    if (!payload) {
        platform::Debug::LogError(std::string(IAPManager::LogTag) + "pass product " + c.product.Id() +
                                  " without a pass record");
        IAPPurchaseRoutes::ReportNothingToGrant();
        return;
    }
    if (payload->purchasePremiumPass) {
        // Nothing more to give for it: left for the store to refund rather than confirmed empty.
        platform::Debug::LogError(std::string(IAPManager::LogTag) + "the pass is already bought; " +
                                  c.product.Id() + " adds nothing");
        IAPPurchaseRoutes::ReportNothingToGrant();
        return;
    }
    // A skin without a purchase is not offered; bought anyway, it takes nothing: no success is
    // shown and the store is left to refund or deliver it again.
    if (!MasterPassConfigManagement::OnPassPurchaseSuccess(payload, c.product.Id(),
                                                           c.resolution.UsesCardAlbumRewards)) {
        platform::Debug::LogError(std::string(IAPManager::LogTag) + "pass product " + c.product.Id() +
                                  " under a skin without a purchase: nothing granted");
        IAPPurchaseRoutes::ReportNothingToGrant();
        return;
    }
    if (payload->purchasePremiumPass)
        PassPurchaseRewardGranter::Grant(c.resolution.Rewards, PassRewardPlacement(payload), &c.granted);
    ShowPurchaseMasterPassSuccessPopup(payload, c.resolution.Rewards, [payload] {
        MasterPassPopup* board = nullptr;
        if (auto* frames = FrameManager::Instance(); frames && frames->TryFindActiveFrameOfType(board)) {
            board->Refresh();
        } else {
            MasterPassConfigManagement::PushMasterPassPopup(payload);
        }
    });
    GameConst::InvokeBuyMasterPass({});
}

void RegisterPassPurchaseRoute() {
    IAPPurchaseHooks::ClaimPassProduct = ClaimPassProduct;
    IAPPurchaseHooks::PassRewardPlacement = PassRewardPlacement;
    IAPPurchaseRoute route;
    route.route = 4;
    // The pass products the claim above flagged.
    route.takes = [](const IAPManager::PurchaseContext& c) { return c.isPassProduct; };
    route.run = RunPassPurchaseRoute;
    IAPPurchaseRoutes::Add("season_pass", std::move(route));
}

void UnregisterPassPurchaseRoute() {
    IAPPurchaseRoutes::Remove("season_pass");
    IAPPurchaseHooks::ClaimPassProduct = nullptr;
    IAPPurchaseHooks::PassRewardPlacement = nullptr;
}
