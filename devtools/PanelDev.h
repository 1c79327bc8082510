#pragma once
// Sits on a page of the developer overlay and brings the overlay's campaign-segment status up to
// date each time that page is shown.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class DEVTOOL;

class PanelDev : public platform::Behaviour {
  public:
    platform::Ref<DEVTOOL> tool;

    void OnEnable() override;
};
