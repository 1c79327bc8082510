#pragma once
// The template slots of the purchase bonus's screens (popup header and body, home icon, shop
// banner): a container the look of the current set and tier is copied into, and a fallback object
// of the screen shown instead when no look can be had. The looks come from the bundled asset's
// resource paths only. Main thread only.
#include <string>

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace purchase_bonus_ui {

// Destroys every child of the container (taken out of it at once, so a refill in the same frame
// starts empty) and hides the fallback.
void ClearSlot(platform::Transform* container, platform::GameObject* fallback);
// Copies the look under the container; the fallback shows exactly when nothing was placed.
// Answers whether a copy was placed.
bool FillSlot(platform::Transform* container, platform::GameObject* fallback, const platform::GameObject* look);
// Shows or hides the fallback (a missing one is ignored).
void ShowFallback(platform::GameObject* fallback, bool shown);

// Registers the bundled looks under "PurchaseBonus/Popup/", "PurchaseBonus/HomeIcon/" and
// "PurchaseBonus/ShopBanner/" (idempotent): each is a panel with a caption naming its path.
void RegisterBundledLooks();

}  // namespace purchase_bonus_ui

class PurchaseBonusRewardDisplayer;
class PurchaseBonusTimer;

namespace purchase_bonus_ui {

// The reward panel of the popup and shop templates under `parent`: amounts, discount, chest and the
// store buy button (its catalogue price fallback off, the panel shows its own default prices).
PurchaseBonusRewardDisplayer* BuildRewardPanel(platform::GameObject& parent);
// A countdown text under `parent`.
PurchaseBonusTimer* BuildTimer(platform::GameObject& parent);

}  // namespace purchase_bonus_ui
