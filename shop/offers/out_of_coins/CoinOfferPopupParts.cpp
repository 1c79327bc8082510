/*
 * Builds the panel shared by the coin-offer popups and reports their packs to analytics. Build
 * creates the children under the popup's root and hands back plain pointers to the parts the popup
 * must still wire up, such as the timer and the buy buttons. PushShowEvents is a routine, so it
 * sends its events only as it is run.
 */
#include "shop/offers/out_of_coins/CoinOfferPopupParts.h"

#include "analytics/Metricove.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/offers/out_of_coins/OutOfCoinMoreOffersButton.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace coin_offer_popup {

Panel Build(platform::GameObject& root, const std::string& title, int firstShower,
            const std::array<const char*, 3>& productIds) {
    Panel built;
    platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {960, 1200});
    UiTemplate::TextChild(*panel, "TxtTitle", {0, 520}, {700, 100}, title);
    built.timerText = UiTemplate::TextChild(*panel, "TxtTimer", {0, 420}, {400, 80}, "05:00");
    built.btnClose = UiTemplate::KitButtonChild(*panel, "BtnClose", {420, 540}, {90, 90}, "X");
    built.moreOffers = root.AddComponent<OutOfCoinMoreOffersButton>();
    // The group sits on the root, not the panel, so a fade covers the whole popup.
    built.moreOffers->popupCanvasGroup = root.AddComponent<platform::CanvasGroup>();
    built.moreOffers->button = UiTemplate::KitButtonChild(*panel, "BtnMoreOffers", {0, -560}, {500, 110},
                                                          TMPLocalizeUtils::GetLocalizedString("IAP_MORE_OFFERS"));
    for (int i = 0; i < 3; ++i) {
        // Names count on from firstShower while the array index starts at 0: with firstShower 4,
        // the second button is "BtnShower5" in packButtons[1]. The rows stand at y 200, -80 and
        // -360.
        const std::string name = "BtnShower" + std::to_string(firstShower + i);
        platform::Button* button = UiTemplate::ButtonChild(*panel, name, {0, 200.f - 280.f * i}, {600, 220});
        platform::Text* price = UiTemplate::TextChild(button->gameObject(), "TxtPrice", {0, 0}, {600, 220}, "");
        // The price text covers the whole button, so it must not take the taps meant for it.
        price->SetRaycastTarget(false);
        auto* product = button->gameObject().AddComponent<platform::ProductButton>();
        product->productId = productIds[static_cast<size_t>(i)];
        button->gameObject().AddComponent<ButtonIAPSupport>()->_txtPrice = price;
        built.packButtons[static_cast<size_t>(i)] = product;
    }
    return built;
}

// The array is taken by value because the routine outlives the call, but the names it points to
// must last until the final event.
platform::Routine PushShowEvents(std::array<const char*, 3> packNames, float spacingSeconds) {
    for (size_t i = 0; i < packNames.size(); ++i) {
        // The wait comes before every event but the first: a spacing of 0.5 sends them at about 0,
        // 0.5 and 1 s.
        if (i > 0) co_await platform::WaitForSeconds{spacingSeconds};
        Metricove::PushEventIAPShow(IAPShowType::multiple_pack, packNames[i]);
    }
}

}  // namespace coin_offer_popup
