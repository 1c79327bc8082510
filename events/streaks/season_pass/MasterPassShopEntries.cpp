#include "events/streaks/season_pass/MasterPassShopEntries.h"

#include <string_view>

#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/ui/MasterPassShopPackManager.h"
#include "events/streaks/season_pass/ui/SpecialDealOfferShopItem.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "shop/HomeShopEntries.h"

namespace {
constexpr const char* kKey = "master_pass";
// The special deal's card as a list item, kept beside the pass's own pack item.
constexpr const char* kSpecialDealItemKey = "special_deal_item";
// The card's template name (the special deal's SpecialDealIAPItemView::TemplateName), which names
// the card the deal's entry builds as the carousel's first panel. By name: the deal's folder sits
// on the pass's layer and already reaches it, so the pass may not include it back.
constexpr std::string_view kSpecialDealCard = "SpecialDealIAPItemView";

platform::GameObject* SpecialDealCard(platform::RectTransform& panels) {
    for (platform::Transform* child : panels.children())
        if (child->gameObject().name().rfind(kSpecialDealCard, 0) == 0) return &child->gameObject();
    return nullptr;
}

template <class Item>
void Follow(HomeShop& shop, bool follow) {
    auto* item = shop.FindInLimitedOffer<Item>();
    if (!item) return;
    if (follow)
        item->onRefreshUI.AddListener(&shop, &HomeShop::OnOffersChanged);
    else
        item->onRefreshUI.RemoveListener(&shop, &HomeShop::OnOffersChanged);
}
}  // namespace

void RegisterMasterPassShopEntries() {
    // Registered after the special deal's card, so that card is in the carousel to be wrapped.
    HomeShopEntry deal;
    deal.build = [](const HomeShopBuild& page) {
        platform::GameObject* card = SpecialDealCard(page.panels);
        if (!card) return;
        auto* item = page.limitedOffer.AddComponent<SpecialDealOfferShopItem>();
        item->item = card;
    };
    deal.follow = &Follow<SpecialDealOfferShopItem>;
    HomeShopEntries().Add(kSpecialDealItemKey, std::move(deal));

    HomeShopEntry entry;
    entry.build = [](const HomeShopBuild& page) {
        auto* pass = page.limitedOffer.AddComponent<MasterPassShopPackManager>();
        pass->parent = &page.panels.gameObject().transform();
    };
    entry.init = [](HomeShop& shop, IAPPlacement placement) {
        if (auto* pass = shop.FindInLimitedOffer<MasterPassShopPackManager>()) pass->Init(placement, false, true);
    };
    entry.follow = &Follow<MasterPassShopPackManager>;
    HomeShopEntries().Add(kKey, std::move(entry));
    LimitedOfferConditions().Add(
        kKey,
        [] {
            if (!HomeLiveOps::Current().IsMasterPassEnabled()) return false;
            const MasterPassPayload* pass = MasterPassService::FindPayload();
            return MasterPassShopPackManager::IsEnableItem(pass) && MasterPassConfigManagement::HasPurchaseClass(pass);
        },
        20);
}

void UnregisterMasterPassShopEntries() {
    HomeShopEntries().Remove(kKey);
    HomeShopEntries().Remove(kSpecialDealItemKey);
    LimitedOfferConditions().Remove(kKey);
}
