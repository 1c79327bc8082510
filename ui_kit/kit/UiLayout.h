#pragma once
// Where the screens' parts sit and how they look when drawn: one table of placements per screen,
// on the design's portrait reference resolution (1080 x 1920). A placement names a child by its
// path under the screen's root and sets only its rectangle (anchors, pivot, position, size), the
// colour of the graphic on it and, for a text, its size and alignment. It never adds children,
// changes texts, activity or wiring, so the screens behave the same drawn or headless.
#include <initializer_list>
#include <optional>

#include "platform/engine/Math.h"
#include "platform/ui/Text.h"

namespace platform {
class CanvasScaler;
class GameObject;
class RectTransform;
}  // namespace platform

// The anchor at the middle of a parent's rectangle.
struct UiLayoutAnchor {
    static constexpr platform::Vector2 Center{0.5f, 0.5f};
};

// The palette the screens share.
struct UiPalette {
    static constexpr platform::Color Backdrop{0.17f, 0.36f, 0.62f, 1.f};
    static constexpr platform::Color Dim{0.f, 0.f, 0.f, 0.6f};
    static constexpr platform::Color Panel{0.98f, 0.95f, 0.88f, 1.f};
    static constexpr platform::Color Bar{0.10f, 0.18f, 0.34f, 0.85f};
    static constexpr platform::Color Play{0.30f, 0.75f, 0.25f, 1.f};
    static constexpr platform::Color PlayHard{0.90f, 0.45f, 0.15f, 1.f};
    static constexpr platform::Color PlayVeryHard{0.75f, 0.15f, 0.25f, 1.f};
    static constexpr platform::Color Primary{0.25f, 0.65f, 0.95f, 1.f};
    static constexpr platform::Color Secondary{0.55f, 0.55f, 0.60f, 1.f};
    static constexpr platform::Color Coin{1.f, 0.80f, 0.15f, 1.f};
    static constexpr platform::Color Heart{0.93f, 0.25f, 0.35f, 1.f};
    static constexpr platform::Color Close{0.85f, 0.25f, 0.25f, 1.f};
    static constexpr platform::Color Icon{0.95f, 0.95f, 0.95f, 1.f};
    static constexpr platform::Color Lock{0.20f, 0.20f, 0.25f, 0.75f};
    static constexpr platform::Color Badge{0.90f, 0.20f, 0.20f, 1.f};
    static constexpr platform::Color Light{1.f, 1.f, 1.f, 1.f};
    static constexpr platform::Color Dark{0.15f, 0.15f, 0.20f, 1.f};
};

struct UiLook {
    // An image on the object in this colour; when the object has no graphic, one is added that
    // takes no touches (so a backdrop never changes what a tap reaches).
    std::optional<platform::Color> color;
    // For a text on the object: its size, colour and alignment.
    float fontSize = 0;
    std::optional<platform::Color> textColor;
    platform::TextAlignment alignment = platform::TextAlignment::Center;
};

struct UiSpot {
    const char* path;  // under the root, "A/B"; empty for the root itself
    // Anchored at one point of the parent (pivot there too) unless `stretch`, which fills
    // the parent inset by `size` (x left and right, y top and bottom).
    platform::Vector2 anchor = UiLayoutAnchor::Center;
    platform::Vector2 position{0, 0};
    platform::Vector2 size{100, 100};
    UiLook look{};
    bool stretch = false;
    bool keepRect = false;  // only the look: the template's rectangle stays
};

class UiLayout {
  public:
    static constexpr platform::Vector2 ReferenceResolution{1080.f, 1920.f};

    // Anchor points of a parent's rectangle (each also the pivot of what is placed at it).
    static constexpr platform::Vector2 Center{0.5f, 0.5f};
    static constexpr platform::Vector2 Top{0.5f, 1.f};
    static constexpr platform::Vector2 Bottom{0.5f, 0.f};
    static constexpr platform::Vector2 TopLeft{0.f, 1.f};
    static constexpr platform::Vector2 TopRight{1.f, 1.f};
    static constexpr platform::Vector2 BottomLeft{0.f, 0.f};
    static constexpr platform::Vector2 BottomRight{1.f, 0.f};

    using Palette = UiPalette;
    using Look = UiLook;
    using Spot = UiSpot;

    // A placement at a point of the parent.
    static Spot At(const char* path, platform::Vector2 anchor, platform::Vector2 position, platform::Vector2 size,
                   Look look = {});
    // A placement that fills the parent, inset on each side.
    static Spot Fill(const char* path, platform::Vector2 inset = {0, 0}, Look look = {});
    // Only a look; the template's rectangle stays.
    static Spot Paint(const char* path, Look look);
    static Look Colored(platform::Color color) {
        Look look;
        look.color = color;
        return look;
    }
    static Look Label(float fontSize, platform::Color color = Palette::Light,
                      platform::TextAlignment alignment = platform::TextAlignment::Center) {
        Look look;
        look.fontSize = fontSize;
        look.textColor = color;
        look.alignment = alignment;
        return look;
    }

    // Applies the table under the root; a path that names nothing is logged once and skipped.
    static void Apply(platform::GameObject& root, std::initializer_list<Spot> spots);
    static void Apply(platform::GameObject& object, const Spot& spot);

    // Scales a canvas from the reference resolution to the screen, matching the width (phones
    // differ in height; the play area's camera widens for narrower ones).
    static void ScaleToReference(platform::CanvasScaler& scaler);
};
