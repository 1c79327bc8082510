#pragma once
// The level screen's side of the second skin: at start the settings button, the coin frame and the
// wool icons take the new art of GameplayUIOptionConfig.
#include "platform/engine/GameObject.h"

namespace platform {
class Image;
}

class GameplayUIOption : public platform::Behaviour {
  public:
    platform::Ref<platform::Image> btnSettingUI;
    platform::Ref<platform::Image> coinFrameUI;
    platform::Ref<platform::Image> iconWool;
    platform::Ref<platform::Image> iconWoolBasket;

    void Start() override;
};
