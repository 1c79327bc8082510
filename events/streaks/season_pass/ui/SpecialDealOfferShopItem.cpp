/*
 * Keeps the deal's card in step with the purchase state and reports each refresh to the host.
 * Enabling and the purchase event both lead to RefreshUI, the one place where the card is shown or
 * removed.
 */
#include "events/streaks/season_pass/ui/SpecialDealOfferShopItem.h"

#include "ads/RuzIRE.h"
#include "framework/events/GameConst.h"
#include "player_data/record/GameData.h"

void SpecialDealOfferShopItem::Awake() {
    // Subscribed from Awake to OnDestroy, so a purchase made while the component is disabled still
    // removes the card. Removal must name the same object and method.
    GameConst::OnBuySpecialDeal.Add(this, &SpecialDealOfferShopItem::OnBuySpecialDeal);
}

void SpecialDealOfferShopItem::OnDestroy() {
    GameConst::OnBuySpecialDeal.Remove(this, &SpecialDealOfferShopItem::OnBuySpecialDeal);
}

void SpecialDealOfferShopItem::OnEnable() { RefreshUI(); }

void SpecialDealOfferShopItem::OnBuySpecialDeal(SpecialDealArgs) { RefreshUI(); }

void SpecialDealOfferShopItem::RefreshUI() {
    if (platform::GameObject* card = item.Get()) {
        const GameData* data = GameData::Instance();
        if (RuzIRE::IsBuySpecialDeal() || (data && data->IsSpecialLastChance())) {
            // Hidden first: a list laid out again before the frame ends takes only shown children.
            card->SetActive(false);
            platform::Object::Destroy(card);
            item.Reset();
        } else {
            card->SetActive(true);
        }
    }
    // Raised even when the card is already gone.
    onRefreshUI.Invoke();
}

void SpecialDealOfferShopItem::EnableTag() {
    if (platform::GameObject* card = item.Get()) card->SetTag(gameObjectTagWhenEnableScrollItem);
}

void SpecialDealOfferShopItem::DisableTag() {
    if (platform::GameObject* card = item.Get()) card->SetTag(gameObjectTagWhenDisableScrollItem);
}
