#pragma once
// What the out-of-coin popup and the super out-of-coin popup share: the same panel (title,
// countdown, close, more-offers trip and three coin-shower buy buttons) and the three show events
// spaced so analytics keeps their order. The popups differ in which packs they sell and in what a
// purchase or a close ends.
#include <array>
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace platform {
class ProductButton;
class Text;
}  // namespace platform
class KitButton;
class OutOfCoinMoreOffersButton;

namespace coin_offer_popup {

struct Panel {
    platform::Text* timerText = nullptr;
    KitButton* btnClose = nullptr;
    OutOfCoinMoreOffersButton* moreOffers = nullptr;
    std::array<platform::ProductButton*, 3> packButtons{};
};

// Builds the panel under the popup's root: buy buttons "BtnShower<firstShower>" onwards, each
// selling its product id. The more-offers trip fades the whole popup through a canvas group on
// the root.
Panel Build(platform::GameObject& root, const std::string& title, int firstShower,
            const std::array<const char*, 3>& productIds);

// The three packs' "iap_show" events, spacingSeconds apart.
platform::Routine PushShowEvents(std::array<const char*, 3> packNames, float spacingSeconds);

}  // namespace coin_offer_popup
