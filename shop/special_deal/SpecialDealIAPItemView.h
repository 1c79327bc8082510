#pragma once
// The special deal's offer card: the pack's coin, booster and unlimited-heart amounts and one buy
// button per price tier. The same card sits in the deal's popup, the continue-screen banner and the
// home shop. SetUp reads the pack of the player's current price tier (SpecialDealService::
// ResolvePackage, the same pack the purchase grants).
//
// The buy buttons are the store's product buttons for the deal's product; their purchase is
// granted by the purchase manager's route to SpecialDealService, never by the card.
//
// Main thread only.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class Text;
class Transform;
}  // namespace platform

class SpecialDealIAPItemView : public platform::Behaviour {
  public:
    // The template a screen builds the card from (Templates::Build / platform::Instantiate with a
    // parent): the texts below, a "DiscountText", and "IapBtnContainer" holding "BtnSmall",
    // "BtnMedium" and "BtnBig", each a product button with its price label "TxtPrice".
    static constexpr const char* TemplateName = "SpecialDealIAPItemView";
    // The deal always advertises the same multiplier.
    static constexpr const char* DiscountLabel = "3.5x";
    // The deal's store product when the catalogue does not name one.
    static constexpr const char* FallbackProductId = "puzzle.tanglory.mirthwind.specialdealnew";

    // Registers the card's template (idempotent).
    static void RegisterTemplate();
    // Builds one card under the parent (the template is registered first when needed).
    static SpecialDealIAPItemView* Create(platform::Transform* parent);
    // Fills the object with the card (what the template builds), for other templates that carry
    // the card inside them; AddTo makes a child "SpecialDealIAPItemView" of the parent for it.
    static SpecialDealIAPItemView* BuildOn(platform::GameObject& root);
    static SpecialDealIAPItemView* AddTo(platform::GameObject& parent);
    // The deal's product id, from the reward catalogue's SpecialDealNew entry when there is one.
    static std::string ProductId();

    // Template data; every label is optional.
    platform::Ref<platform::Text> coinText;
    platform::Ref<platform::Text> scissorsText;   // MagicBox
    platform::Ref<platform::Text> broomText;      // Clean
    platform::Ref<platform::Text> hammerText;     // AddSlot
    platform::Ref<platform::Text> infiHeartText;  // HeartTime
    platform::Ref<platform::Text> discountText;
    // Parent of one buy button per price tier, in tier order (small, medium, big).
    platform::Ref<platform::Transform> iapBtnContainer;

    // Fills the amounts, then shows the buy button of the current tier (the last one under the
    // old logic). Under the new logic a price tier below 1 becomes the big tier (saved).
    void SetUp();

    // The price tier the last SetUp showed, 0 before the first SetUp; the button index shown
    // (-1 when none). For tools and tests.
    int32_t ShownPriceId() const { return _shownPriceId; }
    int32_t ShownButtonIndex() const { return _shownButtonIndex; }
    // False when there was no pack to show: the card then shows no amounts and no buy button, so
    // the deal cannot be bought without knowing what it grants.
    bool HasPackage() const { return _hasPackage; }
    // The shown button, or none.
    platform::GameObject* ShownButton() const;

  private:
    void SetUpAmounts(int32_t priceId);
    void SetUpButtons(int32_t priceId);

    int32_t _shownPriceId = 0;
    int32_t _shownButtonIndex = -1;
    bool _hasPackage = false;
};
