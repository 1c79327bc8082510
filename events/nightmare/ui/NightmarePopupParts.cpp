/*
 * Builds the shared look of the nightmare popups from UiTemplate children painted through
 * UiLayout. Each helper creates its object, styles it and hands it back, so a builder can add
 * children to it or store it in a field.
 */
#include "events/nightmare/ui/NightmarePopupParts.h"

#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace NightmarePopupParts {

namespace {
constexpr platform::Color kNightmare{0.20f, 0.10f, 0.30f, 1.f};
}

platform::GameObject& Panel(platform::GameObject& root, platform::Vector2 size) {
    // Root itself becomes the dimmed backdrop, and the panel is its child, so it is drawn on top.
    UiLayout::Apply(root, UiLayout::Fill("", {0, 0}, UiLayout::Colored(UiPalette::Dim)));
    platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, size);
    UiLayout::Apply(*panel, UiLayout::Paint("", UiLayout::Colored(kNightmare)));
    return *panel;
}

platform::Text* Label(platform::GameObject& parent, const char* name, platform::Vector2 at, platform::Vector2 size,
                      const char* text, float fontSize) {
    platform::Text* label = UiTemplate::TextChild(parent, name, at, size, text);
    UiLayout::Apply(label->gameObject(), UiLayout::Paint("", UiLayout::Label(fontSize)));
    return label;
}

platform::Button* CaptionedButton(platform::GameObject& parent, const char* name, platform::Vector2 at,
                                  platform::Vector2 size, const char* caption, platform::Color color) {
    platform::Button* button = UiTemplate::ButtonChild(parent, name, at, size);
    // The caption box is a fixed 320 x 100 whatever the button's size, so it reaches past a 100 x
    // 100 close button.
    platform::Text* label = Label(button->gameObject(), "Label", {0, 0}, {320, 100}, caption, 56);
    // With raycasts off, the caption takes no taps outside the button's own area.
    label->SetRaycastTarget(false);
    UiLayout::Apply(button->gameObject(), UiLayout::Paint("", UiLayout::Colored(color)));
    return button;
}

}  // namespace NightmarePopupParts
