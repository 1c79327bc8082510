/*
 * Places and colours objects that already exist, from a table of spots. At, Fill and Paint build
 * the spots and differ mainly in the two flags they set. The table form of Apply finds each path
 * under the root and passes the object to the single form, which sets the rectangle first and the
 * look second. Spots run in table order, so a later one for the same path wins.
 */
#include "ui_kit/kit/UiLayout.h"

#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using platform::Vector2;

UiLayout::Spot UiLayout::At(const char* path, Vector2 anchor, Vector2 position, Vector2 size, Look look) {
    return Spot{path, anchor, position, size, look, false, false};
}

// The inset travels in `size`, which Apply reads as an inset when `stretch` is set; the anchor and
// position given here are not used.
UiLayout::Spot UiLayout::Fill(const char* path, Vector2 inset, Look look) {
    return Spot{path, Center, {0, 0}, inset, look, true, false};
}

UiLayout::Spot UiLayout::Paint(const char* path, Look look) {
    return Spot{path, Center, {0, 0}, {0, 0}, look, false, true};
}

void UiLayout::Apply(platform::GameObject& object, const Spot& spot) {
    if (!spot.keepRect) {
        // An object with a plain transform skips the rectangle but still gets its look.
        if (auto* rect = dynamic_cast<platform::RectTransform*>(&object.transform())) {
            if (spot.stretch) {
                rect->SetAnchors({0, 0}, {1, 1});
                rect->SetPivot(Center);
                // An inset of {20, 40} gives offsets (20, 40) and (-20, -40), so a 1080 x 1920
                // parent leaves 1040 x 1840.
                rect->SetOffsetMin(spot.size);
                rect->SetOffsetMax(-spot.size);
            } else {
                rect->SetAnchors(spot.anchor, spot.anchor);
                // With the pivot on the anchor, TopRight and position {-20, -30} put the object's
                // own top right corner 20 left of and 30 below the parent's.
                rect->SetPivot(spot.anchor);
                rect->SetSizeDelta(spot.size);
                rect->SetAnchoredPosition(spot.position);
            }
        }
    }
    const Look& look = spot.look;
    if (look.color) {
        auto* graphic = object.GetComponent<platform::Image>();
        if (!graphic) {
            graphic = object.AddComponent<platform::Image>();
            graphic->SetRaycastTarget(false);
        }
        graphic->SetColor(*look.color);
    }
    // An alignment alone does nothing; with a size or colour set, it replaces the template's
    // alignment, Center by default.
    if (look.fontSize > 0 || look.textColor) {
        if (auto* text = object.GetComponent<platform::Text>()) {
            if (look.fontSize > 0) text->SetFontSize(look.fontSize);
            if (look.textColor) text->SetColor(*look.textColor);
            text->SetAlignment(look.alignment);
        }
    }
}

void UiLayout::Apply(platform::GameObject& root, std::initializer_list<Spot> spots) {
    for (const Spot& spot : spots) {
        // A null path picks the root here, so it never reaches Find or the warning's string.
        platform::Transform* target =
            (!spot.path || !*spot.path) ? &root.transform() : root.transform().Find(spot.path);
        if (!target) {
            platform::Debug::LogWarning("[UiLayout] " + root.name() + " has no " + spot.path + " to place");
            continue;
        }
        Apply(target->gameObject(), spot);
    }
}

void UiLayout::ScaleToReference(platform::CanvasScaler& scaler) {
    scaler.SetUiScaleMode(platform::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(ReferenceResolution);
    scaler.SetScreenMatchMode(platform::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    scaler.SetMatchWidthOrHeight(0.f);
}
