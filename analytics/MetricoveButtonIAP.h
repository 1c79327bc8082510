#pragma once
// The analytics companion of a store buy button: on the button's tap it records where the
// purchase was opened (the one-shot holder first, else the fixed placement) and sends "iap_click"
// with the button's show type and pack name.
//
// Least form of the analytics layer's click companion: it does not know the home shop's
// more-offers area, where the full form stores no placement and reports show type `shop`; a
// button there reports as any other.
#include <optional>
#include <string>

#include "analytics/Metricove.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
}

class MetricoveButtonIAP : public platform::Behaviour {
  public:
    // Reported as "pack_name" with the click.
    std::string pack_name = "pack_none";
    IAPShowType showType = IAPShowType::pack;
    // Set by whoever placed the button (a shop item); used by the next tap only.
    std::optional<IAPPlacement> placementTypeHolder;
    // The button's own placement, used when no holder is set; none leaves the record's as it is.
    std::optional<IAPPlacement> placementType;

    // What a tap does, also for callers that raise the click themselves.
    void OnClick();

    void Awake() override;
    void OnDestroy() override;

  private:
    platform::Ref<platform::Button> button_;
};
