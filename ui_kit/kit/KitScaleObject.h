#pragma once
// Per-aspect-ratio local scale: the entry whose reference screen is nearest to the device screen
// gives the object's local scale; an empty table gives (1, 1, 1). Applied at creation and whenever
// the object's rectangle changes size; templates that fill allData later call Apply.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "ui_kit/kit/KitSizeConverted.h"

class KitScaleObject : public platform::Behaviour {
  public:
    struct Data {
        KitSize screen = KitSize::Size_2732x2048_4x3;
        platform::Vector3 scale{1, 1, 1};
        // "{screen}: ({x}, {y}, {z})", the vector with two decimals.
        std::string ToString() const;
    };

    std::vector<Data> allData = {
        {KitSize::Size_1920x1080_16x9, {1, 1, 1}},
        {KitSize::Size_2732x2048_4x3, {0.9f, 0.9f, 0}},
    };

    void Apply();
    void Awake() override { Apply(); }
    void LateUpdate() override;

  private:
    platform::Vector2 appliedSize_{-1, -1};
};
