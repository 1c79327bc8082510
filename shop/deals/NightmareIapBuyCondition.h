#pragma once
// The guard of the pick-your-poison buy button: it lets the store purchase start only when the
// pack may be bought now, and prepares the manager for it.
#include "framework/bases/MonoCondition.h"
#include "platform/engine/Object.h"
#include "shop/deals/NightmareIapPopup.h"

class NightmareIapBuyCondition : public MonoCondition {
  public:
    // Set on the template; may be empty (the button then reports the home popup placement).
    platform::Ref<NightmareIapPopup> popup;

    // Records the buy click first, on every check. Then false when the pack is not on sale now,
    // when the popup reports a cheated clock, or when no manager exists; otherwise the manager
    // prepares the purchase for the popup's placement and the answer is true.
    bool Check() override;
};
