#pragma once
// Recolours a chosen set of graphics from one colour value with one of four blend modes. Each
// graphic blends from the colour it had when first seen (recorded at creation), so Multiply, Add
// and Subtract never compound over repeated applications; nothing is clamped.
//
// Screens know the component under two names, Scripts::Veyla::Common::UIColorOverride and
// Scripts::Veyla::Common::UI::UIColorOverride; both are this one class (and likewise the tween
// helper beside it).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

namespace platform {
class Graphic;
}

namespace Scripts::Veyla::Common {

class UIColorOverride : public platform::Behaviour {
  public:
    // Image: the toolkit's image; RichTextUI and Text: the text component (the platform has one
    // text kind, so a text is collected once even when both are asked for).
    enum class Target : int32_t { Image = 0, RichTextUI = 1, Text = 2 };
    enum class OverrideType : int32_t { Color = 0, Alpha = 1, Both = 2 };
    enum class ColorApplyMode : int32_t { Override = 0, Multiply = 1, Add = 2, Subtract = 3 };

    struct Settings {
        std::vector<Target> targets;
        OverrideType overrideType = OverrideType::Color;
        ColorApplyMode colorApplyMode = ColorApplyMode::Override;
    };

    Settings settings;
    std::vector<platform::Ref<platform::Graphic>> graphics;
    platform::Color color{1, 1, 1, 1};
    // Each graphic's colour when first seen, by the graphic's instance id.
    std::unordered_map<int32_t, platform::Color> originalColors;

    platform::Color Color() const { return color; }
    void SetColor(platform::Color value) { ApplyColor(value); }
    // Read and written without re-applying.
    OverrideType ColorOverrideType() const { return settings.overrideType; }
    void SetColorOverrideType(OverrideType value) { settings.overrideType = value; }
    ColorApplyMode ColorMode() const { return settings.colorApplyMode; }
    void SetColorMode(ColorApplyMode value) { settings.colorApplyMode = value; }

    // Stores the value and recolours every graphic of the list in order (a destroyed one is
    // skipped). A mode or override type outside the listed values throws
    // ArgumentOutOfRangeException.
    void ApplyColor(platform::Color value);
    // Records the present colour of each graphic not recorded yet, then applies `color`.
    void Init();
    // Refills `graphics` with every component of each target kind on the object and below it,
    // inactive ones included, in target order. A target outside the three throws
    // ArgumentOutOfRangeException.
    void FetchGraphics();

    void Awake() override { Init(); }

  private:
    void ApplyToGraphic(platform::Graphic& graphic, platform::Color value) const;
};

class UIColorOverrideExtensionMethods {
  public:
    // A colour tween from the override's present colour to `end`, applying every step; it dies
    // with the override.
    static platform::Tweener DOColor(UIColorOverride* target, platform::Color end, float duration);
};

}  // namespace Scripts::Veyla::Common

namespace Scripts::Veyla::Common::UI {
using UIColorOverride = Scripts::Veyla::Common::UIColorOverride;
using UIColorOverrideExtensionMethods = Scripts::Veyla::Common::UIColorOverrideExtensionMethods;
}  // namespace Scripts::Veyla::Common::UI
