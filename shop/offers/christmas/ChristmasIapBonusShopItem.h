#pragma once
// The Christmas bonus offer's card in the limited-offers area of the home shop: one visual per
// package (the package's index picks it), the buy buttons' analytics companions and the grey
// substitute buttons shown once the offer can no longer be bought. Built from a template whose
// builder fills every list; the manager creates and removes it. Main thread only.
#include <vector>

#include "analytics/Metricove.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}
class KitButton;
class MetricoveButtonIAP;

class ChristmasIapBonusShopItem : public platform::Behaviour {
  public:
    static constexpr const char* EndTooltipTerm = "IAP_EVENT_END_TOOLTIP";
    static constexpr float EndTooltipSeconds = 3.f;

    // One visual per package index.
    std::vector<platform::Ref<platform::GameObject>> objects;
    std::vector<platform::Ref<MetricoveButtonIAP>> buttonsIAP;
    std::vector<platform::Ref<KitButton>> btnDisables;

    IAPPlacement placement() const { return placement_; }
    void SetPlacement(IAPPlacement placement) { placement_ = placement; }

    // Whether the item should stay: the bonus offer can open and its current package exists.
    // Then shows only the visual of the package's index and hands the buy buttons the placement
    // to report with their next tap.
    bool RefreshUI();
    // Shows the substitute buttons and hides the buy buttons (the offer can no longer be bought).
    void DisableAllButton();

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void ShowEndTooltip();

    IAPPlacement placement_ = IAPPlacement::none;
};
