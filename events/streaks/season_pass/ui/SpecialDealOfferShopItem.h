#pragma once
// The special deal's card as an item of the shop's offer list: it removes the card once the deal
// is bought or the player is in the deal's last chance, and shows it otherwise; each refresh then
// tells the hosting list (onRefreshUI) so it can lay itself out again. It refreshes when enabled
// and when the deal is bought. Main thread only.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIEvent.h"

struct SpecialDealArgs;

class SpecialDealOfferShopItem : public platform::Behaviour {
  public:
    // ---- set by the host ----
    platform::UIEvent<> onRefreshUI;
    // The deal's card.
    platform::Ref<platform::GameObject> item;
    std::string gameObjectTagWhenEnableScrollItem = "ShopOfferItems";
    std::string gameObjectTagWhenDisableScrollItem = "Untagged";

    void RefreshUI();
    void EnableTag();
    void DisableTag();
    void OnBuySpecialDeal(SpecialDealArgs args);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};
