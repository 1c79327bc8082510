/*
 * Plugs the special deal into the home shop through two registries: one entry builds and fills its
 * card, the other tells whether the limited offer applies. Both use the same key, which is how
 * unregistering finds them again.
 */
#include "shop/special_deal/SpecialDealShopEntries.h"

#include "ads/RuzIRE.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "shop/HomeShopEntries.h"
#include "shop/special_deal/SpecialDealIAPItemView.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {
constexpr const char* kKey = "special_deal";
}  // namespace

void RegisterSpecialDealShopEntries() {
    HomeShopEntry entry;
    // The first panel of the carousel.
    entry.build = [](const HomeShopBuild& page) {
        // The title is added only when a card was created; it takes no raycasts, so taps pass
        // through it.
        if (SpecialDealIAPItemView* deal = SpecialDealIAPItemView::Create(&page.panels.gameObject().transform()))
            UiTemplate::TextChild(deal->gameObject(), HomeShop::NameLabel, {0, 220}, {800, 90},
                                  TMPLocalizeUtils::GetLocalizedString("IAP_SPECIAL_DEAL"))
                ->SetRaycastTarget(false);
    };
    entry.fill = [](HomeShop& shop) {
        // The card is looked up at each fill and not remembered from the build, so a page without
        // one is skipped.
        if (SpecialDealIAPItemView* deal = shop.FindInLimitedOffer<SpecialDealIAPItemView>()) deal->SetUp();
    };
    HomeShopEntries().Add(kKey, std::move(entry));
    LimitedOfferConditions().Add(
        kKey,
        [] {
            const GameData* data = GameData::Instance();
            // Without a record the last chance counts as not reached, and only the bought flag
            // decides.
            return !RuzIRE::IsBuySpecialDeal() && !(data && data->IsSpecialLastChance());
        },
        10);
}

void UnregisterSpecialDealShopEntries() {
    HomeShopEntries().Remove(kKey);
    LimitedOfferConditions().Remove(kKey);
}
