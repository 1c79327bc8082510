/*
 * Hooks the two guaranteed card packs into the shop page through two registries that share one
 * key. The build entry runs when a shop page is built and gives it one manager per pack. The
 * condition asks the home screen's pack operations whether a pack may be shown, so shop and home
 * go by the same answer.
 */
#include "shop/offers/card_packs/CardPackShopEntries.h"

#include "events/cards/ToolTipIAPBonusReward.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollSnap.h"
#include "shop/HomeShop.h"
#include "shop/HomeShopEntries.h"
#include "shop/offers/card_packs/CardGuaranteedPackService.h"
#include "shop/offers/card_packs/CardPackHomeEntries.h"
#include "shop/offers/card_packs/CardGuaranteedPackShopItem.h"

namespace {
constexpr const char* kKey = "card_packs";
}  // namespace

void RegisterCardPackShopEntries() {
    HomeShopEntry entry;
    entry.build = [](const HomeShopBuild& page) {
        // One pack tooltip for the shop's pack cells, found there by the cells that look for it.
        ToolTipIAPBonusReward* tooltip = ToolTipIAPBonusReward::Build(page.shop.gameObject(), "CardPackTooltip");
        // Both managers sit on the same limited-offer object, so packType is what tells them
        // apart; the carousel, panels and tooltip are shared.
        for (ECardGuaranteedPackType type : {ECardGuaranteedPackType::Gold, ECardGuaranteedPackType::Rainbow}) {
            auto* cards = page.limitedOffer.AddComponent<CardGuaranteedPackShopItemManager>();
            cards->packType = type;
            cards->scoller = &page.carousel;
            cards->parentTf = &page.panels;
            cards->homeShop = &page.shop;
            cards->toolTipCardInfor = tooltip;
        }
    };
    HomeShopEntries().Add(kKey, std::move(entry));
    LimitedOfferConditions().Add(
        kKey,
        [] {
            // Looked up on each evaluation, so the condition follows the operations in force then,
            // not those at registration.
            CardPackHomeOps& ops = CardPackHomeOps::Current();
            return ops.CardGuaranteedPackIsEventAvailableToShow(ECardGuaranteedPackType::Gold) ||
                   ops.CardGuaranteedPackIsEventAvailableToShow(ECardGuaranteedPackType::Rainbow);
        },
        80);
}

void UnregisterCardPackShopEntries() {
    HomeShopEntries().Remove(kKey);
    LimitedOfferConditions().Remove(kKey);
}
