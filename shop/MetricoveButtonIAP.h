#pragma once
// The analytics companion of a store buy button: on the button's tap it records where the
// purchase was opened (the one-shot holder first, else the fixed placement) and sends "iap_click"
// with the button's show type and pack name. A button inside the home shop while the player came
// through the shop's more-offers entry reports as a shop purchase and leaves that placement alone.
#include <string>
#include <utility>

#include "analytics/Metricove.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
}

class MetricoveButtonIAP : public platform::Behaviour {
  public:
    static constexpr const char* ButtonNotAssignedError = "MetricoveButtonIAP: Button is not assigned!";

    // The button whose click is reported; the button on the component's own object when left empty.
    platform::Ref<platform::Button> btn_Buy;
    IAPShowType show_type = IAPShowType::pack;
    // Reported as "pack_name" with the click.
    std::string pack_name = "pack_none";
    // Written to the record's placement on a tap; none leaves the record's as it is.
    IAPPlacement placementType = IAPPlacement::none;
    // Set at run time by whoever placed the button (a shop item); used by the next tap only,
    // before placementType.
    IAPPlacement placementTypeHolder = IAPPlacement::none;

    void SetPlacementTypeHolder(IAPPlacement placement) { placementTypeHolder = placement; }
    void SetPlacementType(IAPPlacement placement) { placementType = placement; }
    const std::string& PackName() const { return pack_name; }
    void SetPackName(std::string packName) { pack_name = std::move(packName); }
    IAPShowType ShowType() const { return show_type; }
    void SetShowType(IAPShowType type) { show_type = type; }
    void SetTrackingData(IAPShowType type, std::string packName) {
        show_type = type;
        pack_name = std::move(packName);
    }

    // What a tap does, also for callers that raise the click themselves.
    void OnClick();
    // Takes the button on the component's own object when none is assigned; logs the error
    // ButtonNotAssignedError when there is none either. Templates are built in code, with no
    // editor to validate them, so Awake runs it too.
    void OnValidate();

    void Awake() override;
    void OnDestroy() override;

  private:
    // The button the handler was added to, so the same one loses it even when btn_Buy changed.
    platform::Ref<platform::Button> subscribed_;
};
