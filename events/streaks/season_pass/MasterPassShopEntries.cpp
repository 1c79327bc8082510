#include "events/streaks/season_pass/MasterPassShopEntries.h"

#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/MasterPassShopPackManager.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/GameObject.h"
#include "platform/time/DateTimeOffset.h"
#include "shop/HomeShopEntries.h"

namespace {
constexpr const char* kKey = "master_pass";
}  // namespace

void RegisterMasterPassShopEntries() {
    HomeShopEntry entry;
    entry.build = [](const HomeShopBuild& page) { page.limitedOffer.AddComponent<MasterPassShopPackManager>(); };
    entry.init = [](HomeShop& shop, IAPPlacement placement) {
        if (auto* pass = shop.FindInLimitedOffer<MasterPassShopPackManager>()) pass->Init(placement, false, true);
    };
    HomeShopEntries().Add(kKey, std::move(entry));
    LimitedOfferConditions().Add(
        kKey,
        [] {
            if (!HomeLiveOps::Current().IsMasterPassEnabled()) return false;
            const MasterPassPayload* pass = MasterPassService::FindPayload();
            return pass && pass->startedSession && !pass->purchasePremiumPass &&
                   MasterPassConfigManagement::HasPurchaseClass(pass) &&
                   platform::DateTimeOffset::UtcNow().ToUnixTimeSeconds() < pass->endEventUnixTime;
        },
        20);
}

void UnregisterMasterPassShopEntries() {
    HomeShopEntries().Remove(kKey);
    LimitedOfferConditions().Remove(kKey);
}
