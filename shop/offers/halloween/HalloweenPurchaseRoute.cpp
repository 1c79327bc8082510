// The Halloween treats' purchase route (route 3).
#include "shop/offers/halloween/HalloweenPurchaseRoute.h"

#include <utility>
#include <vector>

#include "events/streaks/season_pass/HalloweenConfig.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "player_data/record/ResourceEvents.h"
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
    HalloweenPayload* halloween = HalloweenService::FindPayload();
    int32_t sum = 0;
    if (halloween)
        for (const Reward& token : tokens) sum += token.amount;
    if (auto offer = HalloweenIapService::FindPayload()) {
        offer->packagePurchase = c.entry.productId;
        HalloweenIapService::SavePayload(offer);
    }
    if (sum > 0) {
        const int32_t before = halloween->candies;
        halloween->candies += sum;
        ResourceEvents::PushEventResourceEarn(ResourceType::item, "halloween_candy", sum,
                                              IAPManager::IAP_REWARD_REASON,
                                              IAPPurchaseRoutes::EarnPlacementName());
        HalloweenService::TrackCandySteps(before, halloween->candies);
        HalloweenService::SavePayload(halloween);
        const HalloweenConfig* config = HalloweenConfig::Instance();
        const int32_t maxThreshold = HalloweenService::ThresholdAt(config ? config->GetMaxStage() : 0);
        const bool belowMax = before < maxThreshold;
        TempData::PreHalloweenToken = before;
        TempData::PreHalloweenTokenCollected = belowMax ? sum : 0;
        TempData::UseUpdateHalloweenTokenCollectPopup = belowMax;
        TempData::UseUpdateHalloweenTokenCollectHomeScene = belowMax;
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
        IAPPurchaseRoute::ForLogicIds(3, L::WickedTreats1, L::WickedTreats4, RouteHalloweenTreats));
}

void UnregisterHalloweenPurchaseRoute() {
    IAPPurchaseRoutes::Remove("halloween_treats");
}
