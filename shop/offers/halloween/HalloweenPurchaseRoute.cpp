// The Halloween treats' purchase route (route 3).
#include "shop/offers/halloween/HalloweenPurchaseRoute.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "events/streaks/season_pass/HalloweenConfig.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "shop/IAPPurchaseRoutes.h"
#include "shop/offers/halloween/HalloweenIAPStepSO.h"
#include "shop/offers/halloween/HalloweenIapService.h"
#include "shop/offers/halloween/HalloweenPurchaseRoute.h"

namespace {

using Context = IAPManager::PurchaseContext;
using L = IapLogicId;

bool IsActive(HomeFrame* home) {
    return home && home->gameObject().activeInHierarchy();
}

void RouteHalloweenTreats(IAPManager& manager, Context& c) {
    IAPPurchaseRoutes::PurchaseHaptic();
    const std::vector<Reward> tokens = IAPManager::FilterAllToken(c.entry);
    int32_t sum = 0;
    for (const Reward& token : tokens) sum += token.amount;
    // The candies go to the candy event's record of this cycle, past its window and rollback
    // gates; without a live one they stay owed in the offer's record (credited on a later home
    // entry), so a pack bought then still delivers.
    auto halloween = HalloweenService::FindPayload();
    const bool candyLive = halloween && !halloween->endedSession;
    // The route only runs for a purchase the offer can take (CanTakePurchase): its record exists.
    std::shared_ptr<HalloweenIapPayload> offer = HalloweenIapService::FindPayload();
    if (offer) {
        offer->packagePurchase = c.entry.productId;
        if (!candyLive && sum > 0) offer->owedCandies += sum;
        HalloweenIapService::SavePayload(offer);
    }
    if (!candyLive && sum > 0)
        platform::Debug::LogWarning("halloween_iap: no live candy record: " + std::to_string(sum) +
                                    " candies of " + c.entry.productId + " kept owed");
    if (sum > 0 && candyLive) {
        const int32_t before = halloween->candies;
        // The store's reward reason is the candy event's own ("reward").
        HalloweenService::CreditCandies(halloween, sum, IAPPurchaseRoutes::EarnPlacementName());
        const HalloweenConfig* config = HalloweenConfig::Instance();
        const int32_t maxThreshold = HalloweenService::ThresholdAt(config ? config->GetMaxStage() : 0);
        const bool belowMax = before < maxThreshold;
        TempData::PreHalloweenToken = before;
        TempData::PreHalloweenTokenCollected = belowMax ? sum : 0;
        TempData::UseUpdateHalloweenTokenCollectPopup = belowMax;
        TempData::UseUpdateHalloweenTokenCollectHomeScene = belowMax;
    }
    if (sum > 0) {
        Reward collected(Reward::Type::Event, sum);
        collected.eventId = tokens.front().eventId;
        c.granted.push_back(std::move(collected));
    }
    if (auto* flow = HomeFlowManager::Instance())
        flow->PauseFlow<HalloweenIAPStepSO>("wicked_treats_purchased");
    platform::Ref<HomeFrame> home(c.homeScreen);
    manager.ShowPurchaseSuccessPopup(
        c.granted,
        [home] {
            // The collection reward hand-out on the home screen comes with the Halloween feature;
            // the button check is what exists of it.
            if (IsActive(home.Get())) home->CheckShowButtonHallowWeen();
            if (auto* flow = HomeFlowManager::Instance())
                flow->ResumeFlow<HalloweenIAPStepSO>("wicked_treats_reward_closed");
        },
        true);
}

}  // namespace

void RegisterHalloweenPurchaseRoute() {
    IAPPurchaseRoutes::Add(
        "halloween_treats",
        [] {
            IAPPurchaseRoute route =
                IAPPurchaseRoute::ForLogicIds(3, L::WickedTreats1, L::WickedTreats4, RouteHalloweenTreats);
            // One pack per cycle, and only while the offer runs: any other is refunded by the store.
            route.canResolve = [](const IAPRewardCatalogSO::Entry&) { return HalloweenIapService::CanTakePurchase(); };
            return route;
        }());
}

void UnregisterHalloweenPurchaseRoute() {
    IAPPurchaseRoutes::Remove("halloween_treats");
}
