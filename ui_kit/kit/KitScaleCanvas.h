#pragma once
// Per-aspect-ratio canvas match: the entry whose reference screen is nearest to the device screen
// (KitSizeConverted::NearestIndex) gives the width-or-height match of the canvas scaler on the
// same object. Applied at creation and whenever the object's rectangle changes size; templates
// that fill allData after adding the component call Apply. An empty table changes nothing.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "ui_kit/kit/KitSizeConverted.h"

class KitScaleCanvas : public platform::Behaviour {
  public:
    struct Data {
        KitSize screen = KitSize::Size_2732x2048_4x3;
        float scale = 1.f;
    };

    std::vector<Data> allData = {
        {KitSize::Size_2160x1080_18x9, 0.f},
        {KitSize::Size_1920x1080_16x9, 1.f},
        {KitSize::Size_2732x2048_4x3, 1.f},
    };

    void Apply();
    void Awake() override { Apply(); }
    void LateUpdate() override;

  private:
    platform::Vector2 appliedSize_{-1, -1};
};
