// The Black Friday deals' purchase route (route 5): while a deal can still show, the list form of
// the success popup with the deal's next popup as its follow-up; else the short count form.
#include "shop/offers/black_friday/BlackFridayPurchaseRoute.h"

#include <string>

#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "shop/BlackFridayService.h"
#include "shop/IAPPurchaseRoutes.h"
#include "shop/offers/black_friday/BlackFridayDealPopups.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

using Context = IAPManager::PurchaseContext;
using L = IapLogicId;

bool IsActive(HomeFrame* home) {
    return home && home->gameObject().activeInHierarchy();
}

void RouteBlackFriday(IAPManager& manager, Context& c) {
    const bool massive = c.entry.logicId == IapLogicId::BFMassiveDeal;
    const auto payload = BlackFridayService::FindPayload();
    // Without the deals' payload no follow-up deal can show: the short presentation.
    const bool finished = !payload || (massive ? payload->IsBlackFridayDealFinished()
                                               : payload->IsSamePriceBiggerPrizeFinished());
    if (!payload)
        platform::Debug::LogWarning(std::string(IAPManager::LogTag) +
                                    "Black Friday deal bought without its payload");
    if (finished) {
        IAPPurchaseRoutes::ShowShortCount(manager, c);
        return;
    }
    auto* frames = FrameManager::Instance();
    PurchaseSuccessPopup* popup = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
    if (!popup) {
        platform::Debug::LogError(std::string(IAPManager::LogTag) +
                                  "the purchase-success popup could not open");
        return;
    }
    platform::Ref<HomeFrame> home(c.homeScreen);
    popup->Init(
        c.granted, BigRewardType::Iap,
        [home](FrameBase*) {
            if (IsActive(home.Get())) home->BlockInput();
        },
        true,
        [home, massive] {
            if (auto* manager = FrameManager::Instance()) {
                BlackFridayDealPopupBase* next =
                    massive ? static_cast<BlackFridayDealPopupBase*>(manager->Push<BlackFridayDealPopup>())
                            : manager->Push<SamePriceBiggerPrizePopup>();
                // The form without a close action: the one its opener gave (the out-of-coin chain
                // waits on it) stays with the cached popup.
                if (next) next->Init(true, nullptr);
            }
            if (IsActive(home.Get())) home->UnblockInput();
        },
        "", false, false);
}

}  // namespace

void RegisterBlackFridayPurchaseRoute() {
    IAPPurchaseRoutes::Add("black_friday", IAPPurchaseRoute::ForLogicIds(5, L::BFStreakDeal1,
                                                                         L::BFMassiveDeal, RouteBlackFriday));
}

void UnregisterBlackFridayPurchaseRoute() {
    IAPPurchaseRoutes::Remove("black_friday");
}
