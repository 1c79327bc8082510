#pragma once
// Places the piggy bank's card in the home shop's limited offers while the offer can be bought
// this cycle, refreshes it on every piggy-bank change and removes it once the offer is bought,
// over or not started. A removed card comes back only with a later Init. Main thread only.
#include <string>

#include "analytics/Metricove.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIEvent.h"

namespace platform {
class RectTransform;
class Transform;
}  // namespace platform
class PiggyBankShopItem;
struct ChangePiggyBankArgs;

class PiggyBankShopManager : public platform::Behaviour {
  public:
    static constexpr const char* EventId = "piggy_bank";

    // Raised after every refresh of a placed card, so the shop can lay its offers out again.
    platform::UIEvent<> onRefreshUI;
    // Where the card is placed, and the card's template.
    platform::Ref<platform::Transform> parent;
    platform::Ref<PiggyBankShopItem> itemTemplate;
    std::string gameObjectTagWhenEnableScrollItem = "ShopOfferItems";
    std::string gameObjectTagWhenDisableScrollItem = "Untagged";
    IAPPlacement placement = IAPPlacement::home_shop;

    // Creates the card when none exists and the offer is available.
    void Init();
    // The payload exists with no bank bought this cycle, the session has not ended, and the
    // joined "piggy_bank" cycle started at or before now (local time).
    static bool IsEnableItem();
    // Without a card nothing. Available: the card shows and refreshes; else it is destroyed.
    // Then onRefreshUI.
    void RefreshUI();
    void EnableTag();
    void DisableTag();

    platform::RectTransform* item() const { return item_.Get(); }
    PiggyBankShopItem* shopItem() const { return shopItem_.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void OnChangePiggyBank(ChangePiggyBankArgs args);

    platform::Ref<platform::RectTransform> item_;
    platform::Ref<PiggyBankShopItem> shopItem_;
    bool subscribed_ = false;
};
