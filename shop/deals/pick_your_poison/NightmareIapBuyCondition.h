#pragma once
// The guard of the pick-your-poison buy button, run before every store purchase: it lets the
// purchase start only with a full pick and packs left, a clock that trusted time does not give the
// lie to, and a manager to take the purchase, which it prepares (the pick frozen and saved, the
// placement recorded).
#include "framework/bases/MonoCondition.h"
#include "platform/engine/Object.h"

class NightmareIapPopup;

class NightmareIapBuyCondition : public MonoCondition {
  public:
    // Set on the template; may be empty (the purchase then reports the home popup placement).
    platform::Ref<NightmareIapPopup> popup;

    // Records the buy click first, on every check. Then false when the pick cannot be bought,
    // when trusted time lies outside the sale window, or when no manager exists; otherwise the
    // manager prepares the purchase for the popup's placement and the answer is true.
    bool Check() override;
};
