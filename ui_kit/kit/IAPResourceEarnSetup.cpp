/*
 * Listens to one button while enabled and records the placement on its tap. A kit button raises
 * OnClicked only in ButtonMode::Button, so a toggle or radio button would never reach OnClick.
 */
#include "ui_kit/kit/IAPResourceEarnSetup.h"

#include "framework/util/DevLogExtensions.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/kit/KitButton.h"

void IAPResourceEarnSetup::OnEnable() {
    if (auto* kit = kitButton.Get()) {
        kit->OnClicked.Add(this, &IAPResourceEarnSetup::OnClick);
        subscribedKit_ = kit;
    } else if (auto* plain = button.Get()) {
        plain->onClick.AddListener(this, &IAPResourceEarnSetup::OnClick);
        subscribedButton_ = plain;
    } else {
        DevLogExtensions::LogError(this, "KitButton and Button are both not assigned!");
    }
}

void IAPResourceEarnSetup::OnDisable() {
    // Uses the remembered buttons, as the public references may have been reassigned since the
    // enable.
    if (auto* kit = subscribedKit_.Get()) kit->OnClicked.Remove(this, &IAPResourceEarnSetup::OnClick);
    if (auto* plain = subscribedButton_.Get()) plain->onClick.RemoveListener(this, &IAPResourceEarnSetup::OnClick);
    subscribedKit_ = {};
    subscribedButton_ = {};
}

void IAPResourceEarnSetup::OnClick() {
    // Reads the placement at tap time, so a change made while enabled counts.
    Metricove::Data().SetResourceEarnPlacement(placement);
}
