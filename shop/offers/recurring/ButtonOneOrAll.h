#pragma once
// The one-or-all offer's home button. It shows one of the offer's two looks: 0 the shopping-fever
// look, 1 the deluxe-gift-box look; any other look id shows neither, never a wrong one. The home
// screen calls UpdateIcon when it decides to show the button.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Selectable.h"

class ButtonOneOrAll : public platform::Behaviour {
  public:
    platform::Ref<platform::Button> button;
    platform::Ref<platform::GameObject> deluxeGiftBox;
    platform::Ref<platform::GameObject> shoppingFever;

    // The look of the one-or-all offer in force (RecurringOneOrAllService::GetVisualId).
    void UpdateIcon();
    // The look for a given id.
    void ShowLook(int visualId);
    platform::Button* GetKitButton() const { return button.Get(); }
};
