/*
 * Hooks the purchase bonus into the home shop through an entry of three callbacks: build creates
 * the card template and the pack manager, init starts that manager for a placement, and follow
 * connects or disconnects the shop's refresh handler. The latter two look the manager up in the
 * limited-offer group and do nothing when it is absent.
 */
#include "shop/deals/purchase_bonus/PurchaseBonusShopEntries.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "shop/HomeShopEntries.h"
#include "shop/deals/purchase_bonus/PurchaseBonusShopPackManager.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusShopItem.h"

namespace {
constexpr const char* kKey = "purchase_bonus";
}  // namespace

void RegisterPurchaseBonusShopEntries() {
    HomeShopEntry entry;
    entry.build = [](const HomeShopBuild& page) {
        platform::GameObject& limited = page.limitedOffer;
        // The template must be registered before Templates::Build can find it by name.
        PurchaseBonusShopItem::RegisterTemplate();
        platform::GameObject* bonusTemplate =
            platform::Templates::Build(PurchaseBonusShopItem::TemplateName, &limited.transform(), true);
        if (bonusTemplate) bonusTemplate->SetActive(false);
        auto* bonus = limited.AddComponent<PurchaseBonusShopPackManager>();
        bonus->parent = &page.panels.gameObject().transform();
        // After a failed build the manager is still added, with itemTemplate left unassigned here.
        if (bonusTemplate) bonus->itemTemplate = bonusTemplate->GetComponent<PurchaseBonusShopItem>();
    };
    entry.init = [](HomeShop& shop, IAPPlacement placement) {
        if (auto* bonus = shop.FindInLimitedOffer<PurchaseBonusShopPackManager>()) bonus->Init(placement);
    };
    entry.follow = [](HomeShop& shop, bool follow) {
        auto* bonus = shop.FindInLimitedOffer<PurchaseBonusShopPackManager>();
        if (!bonus) return;
        if (follow)
            bonus->onRefreshUI.AddListener(&shop, &HomeShop::OnOffersChanged);
        else
            bonus->onRefreshUI.RemoveListener(&shop, &HomeShop::OnOffersChanged);
    };
    HomeShopEntries().Add(kKey, std::move(entry));
}

void UnregisterPurchaseBonusShopEntries() { HomeShopEntries().Remove(kKey); }
