#pragma once
// Per-aspect-ratio position: the entry whose reference screen is nearest to the device screen gives
// the anchored position (3D) of an object with a rectangle, else its local position. Applied at
// creation and whenever the object's rectangle changes size; templates that fill allData later call
// Apply. An empty table changes nothing.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "ui_kit/kit/KitSizeConverted.h"

class KitPositionObject : public platform::Behaviour {
  public:
    struct Data {
        KitSize screen = KitSize::Size_2732x2048_4x3;
        platform::Vector3 position{0, 0, 0};
    };

    std::vector<Data> allData = {
        {KitSize::Size_1920x1080_16x9, {0, 0, 0}},
        {KitSize::Size_2732x2048_4x3, {0, 0, 0}},
    };

    void Apply();
    void Awake() override { Apply(); }
    void LateUpdate() override;

  private:
    platform::Vector2 appliedSize_{-1, -1};
};
