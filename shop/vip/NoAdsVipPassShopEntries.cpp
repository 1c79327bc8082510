/*
 * Connects the VIP pack group to the home shop page through one registered entry with two
 * callbacks. The build callback creates the group under the page's content and stores it in the
 * shop's objNoAdsVipPassGroup; Describe later reads that same reference to list the cards now
 * visible. Nothing is built at registration itself, only when the page runs the entry.
 */
#include "shop/vip/NoAdsVipPassShopEntries.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Text.h"
#include "shop/HomeShopEntries.h"
#include "shop/vip/NoAdsVipPassPackView.h"
#include "shop/vip/NoAdsVipPassShopGroup.h"

namespace {

using platform::GameObject;

// Adding and removing must use the same key, or the entry would stay registered.
constexpr const char* kKey = "no_ads_vip_pass";

// Adds nothing when the group is missing or hidden, so the description matches what the page
// shows.
void Describe(const HomeShop& shop, std::vector<HomeShop::GroupInfo>& groups) {
    // The VIP group's shop cards sit under its root.
    const GameObject* vip = shop.objNoAdsVipPassGroup.Get();
    const NoAdsVipPassShopGroup* vipGroup = vip ? vip->GetComponent<NoAdsVipPassShopGroup>() : nullptr;
    // Falls back to the group's own object when it has no separate root. Both are tested below,
    // because Refresh hides the root while the outer object can stay active.
    const GameObject* vipRoot = vipGroup && vipGroup->root ? vipGroup->root.Get() : vip;
    if (!vip || !vip->activeInHierarchy() || !vipRoot || !vipRoot->activeInHierarchy()) return;
    HomeShop::GroupInfo info{"NoAdsVipPass", {}};
    if (vipGroup)
        for (const auto& pack : vipGroup->packs) {
            // Leaves out cards hidden because their pack cannot be sold.
            if (!pack || !pack->gameObject().activeInHierarchy()) continue;
            HomeShop::CardInfo card = HomeShop::DescribeCard(pack->gameObject());
            // The view's own labels take precedence over what DescribeCard found; a label that is
            // not set leaves its value in place.
            if (pack->title) card.name = pack->title->text();
            if (pack->price) card.price = pack->price->text();
            if (const auto* product = pack->gameObject().GetComponentInChildren<platform::ProductButton>(true))
                card.productId = product->productId;
            info.cards.push_back(std::move(card));
        }
    groups.push_back(std::move(info));
}

}  // namespace

void RegisterNoAdsVipPassShopEntries() {
    HomeShopEntry entry;
    entry.build = [](const HomeShopBuild& page) {
        // Instantiate finds the group by its template name, so the template has to be registered
        // first.
        NoAdsVipPassShopGroup::RegisterTemplate();
        if (GameObject* vip = platform::Instantiate(NoAdsVipPassShopGroup::TemplateName, &page.content.transform())) {
            vip->SetName("NoAdsVipPass");
            page.shop.objNoAdsVipPassGroup = vip;
        }
    };
    entry.describe = &Describe;
    HomeShopEntries().Add(kKey, std::move(entry));
}

void UnregisterNoAdsVipPassShopEntries() { HomeShopEntries().Remove(kKey); }
