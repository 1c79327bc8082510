#pragma once
// The special deal's banner on the continue screen's offer carousel: the deal's card under a
// countdown to the window's end (the last-chance text once it has passed). The carousel calls
// Init when it places the banner; the banner also checks its countdown when enabled and when the
// application regains focus.
//
// Its buy button is the card's: the purchase manager routes the purchase to SpecialDealService,
// which grants and presents it. The banner's own completion handler therefore grants nothing, so
// one purchase is never granted twice; the deal's purchase event then takes the banner off the
// carousel.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/services/store/StoreService.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform
class CountDownTextUI;
class SpecialDealIAPItemView;

class SpecialDeal : public platform::Behaviour {
  public:
    static constexpr const char* TemplateName = "SpecialDeal";
    // Registers the banner's template: a "Timer" strip with the "ObjClock" icon and the
    // "Countdown" text, over the card (idempotent).
    static void RegisterTemplate();

    // Template data.
    platform::Ref<SpecialDealIAPItemView> iapItemView;
    platform::Ref<CountDownTextUI> countdown;
    platform::Ref<platform::GameObject> objClock;

    // The countdown check, then "iap_show" for the current tier's pack.
    void Init();
    // The buy button's completion (template wiring). Grants nothing: see the class comment.
    void OnPurchaseComplete(const platform::StoreProduct& product);
    // The banner's pack names: the same table as SpecialDealService::GetPackName.
    static std::string GetPackName(int32_t index);

    void CheckCountDown();
    // Purchases seen by OnPurchaseComplete (each transaction once, though every tier's button
    // reports it), for tools and tests.
    int32_t CompletionsSeen() const { return completions_; }

    void Awake() override;
    void OnEnable() override;
    void OnApplicationFocus(bool focused) override;

  private:
    int32_t completions_ = 0;
    std::string lastTransaction_;
};
