#pragma once
// Same price, bigger prize (the Black Friday streak deal): three store packs bought in order. The
// first is open, each purchase unlocks the next, and after the third the offer is finished (the
// close action runs at once, so the out-of-coin chain ends). The purchases are the purchase
// manager's (verified, once per transaction); their completion here counts the pack and hides,
// the manager presents the rewards and reopens the popup with the animated unlock.
#include <array>
#include <cstdint>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/services/store/StoreService.h"
#include "shop/offers/black_friday/BlackFridayDealPopupBase.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;
class LockButtonContainer;
class MetricoveButtonIAP;
enum class LockButtonState : int32_t;

class SamePriceBiggerPrizePopup : public BlackFridayDealPopupBase {
  public:
    static constexpr const char* TemplateName = "SamePriceBiggerPrizePopup";
    static constexpr int32_t PackCount = 3;
    static constexpr float ShowEventGapSeconds = 0.1f;
    static void RegisterTemplate();

    // The state of pack index 0 to 2 for a bought count.
    static LockButtonState PackState(int32_t boughtCount, int32_t pack);

    // Template data.
    platform::Ref<KitButton> btnClose;
    std::array<platform::Ref<LockButtonContainer>, PackCount> btnStreakDeals;
    std::array<platform::Ref<MetricoveButtonIAP>, PackCount> metricoveButtonIAPs;

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void SetIAPPlacement();
    // The three buy buttons' completion (template wiring).
    void PurchaseSuccess(const platform::StoreProduct& product);
    // The end of the popup's countdown.
    void CallbackEndSamePriceBiggerPrizeSession();
    void OnClose();

    void Awake() override;
    void OnDestroy() override;

  protected:
    void ApplyLockedState(bool animated) override;

  private:
    platform::Routine SendShowEvents();

    KitClickHook hookClose_;
};
