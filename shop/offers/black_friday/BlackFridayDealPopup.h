#pragma once
// The Black Friday massive deal: a store pack (the massive deal) whose purchase unlocks a free
// second pack of fixed rewards, collected with a tap. The free button goes Locked -> Unlocked (the
// deal bought) -> Completed (collected); the massive deal's button is Unlocked only while nothing
// was bought. "iap_show" "blackfriday1plus1" is sent on a showing only before a purchase.
//
// The store purchase itself is the purchase manager's (verified, once per transaction): the buy
// button's completion only counts it here and hides; the manager presents the rewards and reopens
// this popup with the animated unlock.
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "platform/engine/Object.h"
#include "platform/services/store/StoreService.h"
#include "shop/offers/black_friday/BlackFridayDealPopupBase.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;
class LockButtonContainer;
class MetricoveButtonIAP;
enum class LockButtonState : int32_t;

class BlackFridayDealPopup : public BlackFridayDealPopupBase {
  public:
    static constexpr const char* TemplateName = "BlackFridayDealPopup";
    static constexpr const char* FreeTerm = "BLACKFRIDAY_FREE";
    static constexpr const char* PackName = "blackfriday1plus1";
    static constexpr const char* FreePlacement = "black_friday_deal";
    // Registers the template and binds the deal openers of the Black Friday service (idempotent).
    static void RegisterTemplate();

    // The free pack, in this order.
    static std::vector<Reward> FreePack();
    // The buttons' states for a bought count: {massive deal, free deal}.
    static LockButtonState MassiveDealState(int32_t boughtCount);
    static LockButtonState FreeDealState(int32_t boughtCount);
    // Grants the free pack once and presents it; the follow-up step uses the same grant.
    static void GrantFreePack();

    // Template data.
    platform::Ref<KitButton> btnClose;
    platform::Ref<LockButtonContainer> btnMassiveDeal;
    platform::Ref<LockButtonContainer> btnFreeDeal;
    platform::Ref<MetricoveButtonIAP> metricoveButtonIAP;

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void SetIAPPlacement();
    // The massive deal's buy button completion (template wiring).
    void PurchaseSuccess(const platform::StoreProduct& product);
    // The free deal's unlocked button.
    void OnFreeDeal();
    // The end of the popup's countdown.
    void CallbackEndBlackFridayDealSession();
    void OnClose();

    void Awake() override;
    void OnDestroy() override;

  protected:
    void ApplyLockedState(bool animated) override;

  private:
    KitClickHook hookClose_;
    KitClickHook hookFree_;
};
