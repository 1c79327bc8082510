#pragma once
// Sits on a buy button and, on its tap, tells the analytics record where the resources of the
// purchase that may follow are credited. Set through the record's property, so the purchase
// handler hears the change and drops the placement it kept from an earlier purchase.
#include "analytics/Metricove.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class KitButton;
namespace platform {
class Button;
}

class IAPResourceEarnSetup : public platform::Behaviour {
  public:
    // The kit button is listened to when set; else the plain button.
    platform::Ref<KitButton> kitButton;
    platform::Ref<platform::Button> button;
    ResourceEarnPlacement placement = ResourceEarnPlacement::shop_screen;

    void OnEnable() override;
    void OnDisable() override;

    void OnClick();

  private:
    // The button the handler went to, so a disable takes it off the same one.
    platform::Ref<KitButton> subscribedKit_;
    platform::Ref<platform::Button> subscribedButton_;
};
