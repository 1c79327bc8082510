#pragma once
// The running pass skin's key icon on the home pass button: each time it is enabled with a pass
// record, its picture becomes the skin's home icon at the sprite's own size.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Image;
}

class MasterPassIconKeyHomeSceneManager : public platform::Behaviour {
  public:
    // Set on the template.
    platform::Ref<platform::Image> image;

    void OnEnable() override;
};
