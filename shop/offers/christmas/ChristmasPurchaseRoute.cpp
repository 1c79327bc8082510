// The Christmas purchase bonus's route (route 6) and the wishlist's step after every grant.
#include "shop/offers/christmas/ChristmasPurchaseRoute.h"

#include <memory>
#include <string>

#include "framework/events/GameConst.h"
#include "framework/util/CoroutineUtils.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/engine/Debug.h"
#include "shop/IAPPurchaseHooks.h"
#include "shop/IAPPurchaseRoutes.h"
#include "shop/offers/christmas/ChristmasIapBonusConfig.h"
#include "shop/offers/christmas/ChristmasIapBonusStepSO.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/christmas/ChristmasPurchaseRoute.h"

namespace {

using Context = IAPManager::PurchaseContext;
using L = IapLogicId;

// Records a bonus purchase, tells the listeners, then shows the reward. The bonus step is paused
// first, so the home flow does not move on while the reward is up.
void RouteChristmasBonus(IAPManager& manager, Context& c) {
    if (auto* flow = HomeFlowManager::Instance()) flow->PauseFlow<ChristmasIapBonusStepSO>("");
    // Stays false without a configuration, a matching package, a payload or a running session. The
    // purchase is still announced and its reward still shown.
    bool valid = false;
    const ChristmasIapBonusConfig* config = ChristmasIapBonusConfig::Instance();
    const ChristmasIapBonusConfig::Package* package = config ? config->FindPackage(c.entry.logicId) : nullptr;
    const auto payload = ChristmasIapService::FindIapBonusPayload();
    if (package && payload && payload->startedSession && !payload->endedSession) {
        // The purchase is recorded and the new package set before IsPackageValidate is asked; if
        // it answers no, the event is closed.
        payload->purchased.push_back(package->Id());
        ChristmasIapService::SetNewIapBonusPackage(payload);
        if (payload->IsPackageValidate()) {
            valid = true;
        } else {
            platform::Debug::Log("christmas_iap: bonus: close the event (package non available - iap)");
            ChristmasIapService::CloseIapBonusEvent(payload);
        }
    }
    // Shared because the splash callback outlives this call: OnFinishAll is invoked on the same
    // object the listeners were given.
    auto args = std::make_shared<PurchasedIapBonusArgs>();
    args->ProductId = c.product.Id();
    args->IapLogicId = c.entry.logicId;
    GameConst::InvokePurchasedIapBonus(*args);
    platform::Ref<IAPManager> self(&manager);
    auto onFinishSplash = c.onFinishSplash;
    manager.ShowPurchaseChristmasIap(c.coin, c.infiHeart, c.hole, c.clean, c.basket, 0, c.onHide,
                                     [valid, args, self, onFinishSplash] {
                                         // The step is resumed here only when no valid package is
                                         // left; with valid true this route leaves it paused.
                                         if (!valid)
                                             if (auto* flow = HomeFlowManager::Instance())
                                                 flow->ResumeFlow<ChristmasIapBonusStepSO>("");
                                         args->OnFinishAll.Invoke();
                                         if (!onFinishSplash) return;
                                         if (IAPManager* host = self.Get()) {
                                             // The caller's callback waits a frame after
                                             // OnFinishAll. That wait needs a living manager to
                                             // run on, so without one the callback is called
                                             // directly and is not lost.
                                             CoroutineUtils::WaitNextFrame(host, onFinishSplash);
                                         } else {
                                             onFinishSplash();
                                         }
                                     });
}

// The wishlist counts every granted product and may show its popup after the reward.
void AfterGrant(const std::string& productId, Context& c) {
    // Counted before the check below, so the product that fills the card can bring up the popup in
    // the same purchase.
    ChristmasIapService::UpdateChristmasIapWishlistProgress(productId);
    if (ChristmasIapService::CanShowChristmasIapWishlist())
        ChristmasIapService::ShowChrismasIapWishlistPopupAfterReward(c.homeScreen, c.onHide,
                                                                     c.onFinishSplash);
}

}  // namespace

void RegisterChristmasPurchaseRoute() {
    IAPPurchaseRoutes::Add("christmas_bonus",
                           IAPPurchaseRoute::ForLogicIds(6, L::IAPBonus1, L::IAPBonus3, RouteChristmasBonus));
    // This is an assignment, not an addition: it replaces whatever the hook held before, and
    // unregistering empties it.
    IAPPurchaseHooks::AfterGrant = AfterGrant;
}

void UnregisterChristmasPurchaseRoute() {
    IAPPurchaseRoutes::Remove("christmas_bonus");
    IAPPurchaseHooks::AfterGrant = nullptr;
}
