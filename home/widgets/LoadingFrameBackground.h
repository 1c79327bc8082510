#pragma once
// The loading screen's background: on its first frame the default background template is placed
// under its container and the seasonal theme puts its loading picture on it.
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class LoadingFrameBackground : public platform::Behaviour {
  public:
    // The background's container; the component's own object when not set.
    platform::Ref<platform::Transform> parent;

    void Start() override;

    // The default loading background ("ABTestMascot/BGR_Loading_Default"): one full-size picture in
    // the loading screen's backdrop colour, the image a seasonal theme puts its picture on.
    static void RegisterTemplate();
};
