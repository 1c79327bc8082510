#pragma once
// A purchase button that starts the store purchase only when its condition passes, and runs a
// failure action otherwise (a tooltip that says why). The condition is asked anew on every tap;
// a failing one never reaches the store.
//
// Fields are set on the template; the click is hooked when the component is created.
#include "framework/bases/MonoAction.h"
#include "framework/bases/MonoCondition.h"
#include "platform/engine/Object.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Selectable.h"

class IAPGuardButton : public platform::Behaviour {
  public:
    // The button the player taps.
    platform::Ref<platform::Button> btnBuy;
    // Supplies the product id and whether it buys or restores.
    platform::Ref<platform::ProductButton> btnBuyCodeless;
    // Must pass for the purchase to start.
    platform::Ref<MonoCondition> conditionCheck;
    // Runs when the condition fails.
    platform::Ref<MonoAction> actionExecuteWhenFailed;

    void Awake() override;
    void OnDestroy() override;

    // The click handler; also callable directly. A missing condition, action or product button is
    // a broken template: logged as an error, and nothing is bought.
    void OnBtnClick();

  private:
    // The button whose click list holds OnBtnClick, so it is taken out again at destruction.
    platform::Ref<platform::Button> hooked_;
};
