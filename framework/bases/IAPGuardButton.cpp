#include "framework/bases/IAPGuardButton.h"

#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"

namespace {

void LogTemplateError(const IAPGuardButton& guard, const std::string& what) {
    platform::Debug::LogError("[IAPGuardButton] " + guard.gameObject().name() + ": " + what);
}

}  // namespace

void IAPGuardButton::Awake() {
    // The guard owns the tap: its product button must not start a purchase of its own.
    if (btnBuyCodeless) btnBuyCodeless->purchaseOnClick = false;
    if (!btnBuy) return;
    btnBuy->onClick.AddListener(this, &IAPGuardButton::OnBtnClick);
    hooked_ = btnBuy;
}

void IAPGuardButton::OnDestroy() {
    // The button may outlive this component; its list must not keep calling into freed memory.
    if (hooked_) hooked_->onClick.RemoveListener(this, &IAPGuardButton::OnBtnClick);
    hooked_.Reset();
}

void IAPGuardButton::OnBtnClick() {
    MonoCondition* condition = conditionCheck.Get();
    if (condition == nullptr) return LogTemplateError(*this, "no condition set; nothing bought");
    if (!condition->Check()) {
        MonoAction* action = actionExecuteWhenFailed.Get();
        if (action == nullptr) return LogTemplateError(*this, "condition failed and no failure action is set");
        action->Execute();
        return;
    }
    platform::ProductButton* product = btnBuyCodeless.Get();
    if (product == nullptr) return LogTemplateError(*this, "no product button set; nothing bought");
    // Restoring is the product button's own business; the guard only ever starts purchases.
    if (product->buttonType != platform::ProductButtonType::Purchase) return;
    platform::Services::Store().InitiatePurchase(product->productId);
}
