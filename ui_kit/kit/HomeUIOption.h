#pragma once
// The home screen's side of the second skin: at start the settings button takes the new art.
#include "platform/engine/GameObject.h"

namespace platform {
class Image;
}

class HomeUIOption : public platform::Behaviour {
  public:
    platform::Ref<platform::Image> btnSettingUI;

    void Start() override;
};
