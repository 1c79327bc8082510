#pragma once
// The home button of the super out-of-coin offer: shows while an offer runs (shown, lifetime not
// over) with its countdown, and opens the super popup. Once the lifetime is over it shows
// "Finished" and hides itself at the next tick in which no popup is open.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Button;
class Text;
}  // namespace platform
class KitButton;

class SOOCBtnHome : public platform::Behaviour {
  public:
    platform::Ref<KitButton> kitButton;
    // Found on the button's own object when the template leaves them unset.
    platform::Ref<platform::Button> button;
    platform::Ref<platform::Text> textCoinOffers;

    // The home screen was created: binds the click when the offer is valid.
    void Init();
    // The super offer's manager exists and is on, its switch holds and the mode's event is joined.
    static bool CheckValid();
    // Every home showing: the button shows exactly while valid and the router allows it.
    void CheckShowSOOC();
    void ForceCheckShowBtn() { CheckShowSOOC(); }
    void UpdateCoinOfferCountdownText();
    void OnClick();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    bool bound_ = false;
    platform::RoutineHandle loop_;
    platform::Routine CountdownLoop();
};
