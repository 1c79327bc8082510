#pragma once
// The purchase bonus's entry in the home shop's limited offers: the banner look of the current set
// and tier and the reward panel with its buy button. Shown while the manager keeps the offer
// visible in the home context and the progression is not completed. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class PurchaseBonusRewardDisplayer;
class PurchaseBonusShopBannerDisplayer;

class PurchaseBonusShopItem : public platform::Behaviour {
  public:
    static constexpr const char* TemplateName = "PurchaseBonusShopItem";
    // Registers the entry's template and the bundled looks (idempotent).
    static void RegisterTemplate();

    platform::Ref<PurchaseBonusShopBannerDisplayer> bannerDisplayer;
    platform::Ref<PurchaseBonusRewardDisplayer> rewardDisplayer;

    // Fills and shows the entry for the current offer; false (entry hidden) when the offer is not
    // to be shown or a reference is missing.
    bool RefreshUI();
};
