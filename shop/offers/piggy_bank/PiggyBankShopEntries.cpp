/*
 * Plugs the piggy bank into the home shop through two registries that share one key. The entry's
 * callbacks build the card template and its manager, later pass the placement on and place the
 * card, and connect or disconnect the shop's layout handler from the manager's refresh event. The
 * separate condition answers whether the offer counts as available. Init and follow look the
 * manager up under the limited-offer group, so both do nothing until build has added it there.
 */
#include "shop/offers/piggy_bank/PiggyBankShopEntries.h"

#include "framework/util/TMPLocalizeUtils.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/HomeShopEntries.h"
#include "shop/offers/piggy_bank/PiggyBankHomeEntries.h"
#include "shop/offers/piggy_bank/PiggyBankService.h"
#include "shop/offers/piggy_bank/PiggyBankShopItem.h"
#include "shop/offers/piggy_bank/PiggyBankShopManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;

// Both registries are keyed by this text, so removal must use the same one as registration.
constexpr const char* kKey = "piggy_bank";

// The piggy bank's card: a first-purchase and a repeat buy button, their end-of-offer twins, the
// value label and the stages' coins.
void BuildPiggyBankItem(GameObject& root) {
    root.AddComponent<platform::Image>()->SetColor(UiPalette::Panel);
    if (platform::RectTransform* rect = UiTemplate::RectOf(root)) rect->SetSizeDelta(HomeShop::CarouselSize);
    auto* item = root.AddComponent<PiggyBankShopItem>();
    UiTemplate::TextChild(root, HomeShop::NameLabel, {0, 220}, {800, 90}, TMPLocalizeUtils::GetLocalizedString("IAP_PIGGY_BANK"))->SetRaycastTarget(false);
    // The two labels start empty because the card writes their texts itself in ShowSaleOff.
    item->saleOffLabel = UiTemplate::TextChild(root, "TxtSaleOff", {-330, 120}, {200, 90}, "");
    item->totalCoinsTxt = UiTemplate::TextChild(root, "TxtTotalCoins", {0, 40}, {600, 90}, "");
    // The buy buttons and their end twins share one position and size, so they overlap exactly and
    // the card has to keep at most one of them shown.
    item->buttonPurchase_1 = HomeShop::BuyButton(root, "BtnPurchase1", "puzzle.tanglory.mirthwind.piggybank1", {0, -170}, {380, 140});
    item->buttonPurchase_2 = HomeShop::BuyButton(root, "BtnPurchase2", "puzzle.tanglory.mirthwind.piggybank2", {0, -170}, {380, 140});
    item->buttonEndPurchase_1 = UiTemplate::KitButtonChild(root, "BtnEndPurchase1", {0, -170}, {380, 140}, "");
    item->buttonEndPurchase_2 = UiTemplate::KitButtonChild(root, "BtnEndPurchase2", {0, -170}, {380, 140}, "");
    // The end twins start hidden; CheckEndSession shows one of them after the cycle is over by
    // time.
    for (KitButton* end : {item->buttonEndPurchase_1.Get(), item->buttonEndPurchase_2.Get()})
        end->gameObject().SetActive(false);
}

}  // namespace

void RegisterPiggyBankShopEntries() {
    HomeShopEntry entry;
    // The manager wakes on the page's first activation; its template is made inactive and kept
    // under the group, so copies start from it.
    entry.build = [](const HomeShopBuild& page) {
        GameObject& limited = page.limitedOffer;
        UiTemplate::RegisterOnce(PiggyBankShopItemTemplateName, &BuildPiggyBankItem);
        GameObject* piggyTemplate = platform::Templates::Build(PiggyBankShopItemTemplateName, &limited.transform(), true);
        if (piggyTemplate) piggyTemplate->SetActive(false);
        auto* piggy = limited.AddComponent<PiggyBankShopManager>();
        // Copies go under the page's panels, while the template itself stays under the
        // limited-offer group.
        piggy->parent = &page.panels.gameObject().transform();
        // If the template could not be built, itemTemplate stays empty and the manager's Init logs
        // an error instead of placing a card.
        if (piggyTemplate) piggy->itemTemplate = piggyTemplate->GetComponent<PiggyBankShopItem>();
    };
    entry.init = [](HomeShop& shop, IAPPlacement placement) {
        if (auto* piggy = shop.FindInLimitedOffer<PiggyBankShopManager>()) {
            // The placement is set before Init, so it is already in place when the card is made.
            piggy->placement = placement;
            piggy->Init();
        }
    };
    entry.follow = [](HomeShop& shop, bool follow) {
        auto* piggy = shop.FindInLimitedOffer<PiggyBankShopManager>();
        if (!piggy) return;
        if (follow)
            piggy->onRefreshUI.AddListener(&shop, &HomeShop::OnOffersChanged);
        else
            piggy->onRefreshUI.RemoveListener(&shop, &HomeShop::OnOffersChanged);
    };
    HomeShopEntries().Add(kKey, std::move(entry));
    LimitedOfferConditions().Add(
        kKey,
        [] {
            HomeLiveOps& ops = HomeLiveOps::Current();
            if (!ops.IsPiggyBankEnabled()) return false;
            const auto piggy = PiggyBankService::FindPayload();
            // A payload with iAPBoughtCount 0 passes and one with 1 fails. Unlike the manager's
            // IsEnableItem, this test does not compare the cycle's start with the clock.
            return piggy && piggy->iAPBoughtCount < 1 && !PiggyBankHomeOps::Current().PiggyBankEndSesion();
        },
        30);
}

void UnregisterPiggyBankShopEntries() {
    HomeShopEntries().Remove(kKey);
    LimitedOfferConditions().Remove(kKey);
}
