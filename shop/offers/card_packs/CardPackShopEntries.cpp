#include "shop/offers/card_packs/CardPackShopEntries.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollSnap.h"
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
        for (ECardGuaranteedPackType type : {ECardGuaranteedPackType::Gold, ECardGuaranteedPackType::Rainbow}) {
            auto* cards = page.limitedOffer.AddComponent<CardGuaranteedPackShopItemManager>();
            cards->packType = type;
            cards->scoller = &page.carousel;
            cards->parentTf = &page.panels;
            cards->homeShop = &page.shop;
        }
    };
    HomeShopEntries().Add(kKey, std::move(entry));
    LimitedOfferConditions().Add(
        kKey,
        [] {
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
