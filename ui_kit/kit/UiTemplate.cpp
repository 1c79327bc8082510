/*
 * Builds interface objects in layers: the plain Child makes the object, the placed Child sets its
 * rectangle, and the text and button forms add components to the result. Each builder returns what
 * it made, so a template can go on wiring it. RegisterOnce hands a whole builder function to
 * Templates under a name.
 */
#include "ui_kit/kit/UiTemplate.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"

using platform::GameObject;

GameObject* UiTemplate::Child(GameObject& parent, std::string name) {
    return GameObject::CreateWith<platform::RectTransform>(std::move(name), &parent.transform());
}

GameObject* UiTemplate::Child(GameObject& parent, std::string name, platform::Vector2 position,
                              platform::Vector2 size) {
    GameObject* go = Child(parent, std::move(name));
    // Child has just created the object with a rectangle transform, so the result is used without
    // a null check. Anchors and pivot keep their defaults, and the position is measured from
    // those.
    platform::RectTransform* rect = RectOf(*go);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return go;
}

platform::Text* UiTemplate::TextChild(GameObject& parent, std::string name) {
    return Child(parent, std::move(name))->AddComponent<platform::Text>();
}

platform::Text* UiTemplate::TextChild(GameObject& parent, std::string name, platform::Vector2 position,
                                      platform::Vector2 size, const std::string& text) {
    auto* label = Child(parent, std::move(name), position, size)->AddComponent<platform::Text>();
    label->SetText(text);
    return label;
}

namespace {

// Shared by both button forms, so that a placed and a plain button carry the same components.
platform::Button* MakeButton(GameObject& go) {
    go.AddComponent<platform::Image>();
    return go.AddComponent<platform::Button>();
}

}  // namespace

platform::Button* UiTemplate::ButtonChild(GameObject& parent, std::string name) {
    return MakeButton(*Child(parent, std::move(name)));
}

platform::Button* UiTemplate::ButtonChild(GameObject& parent, std::string name, platform::Vector2 position,
                                          platform::Vector2 size) {
    return MakeButton(*Child(parent, std::move(name), position, size));
}

// The name serves twice: "Play" makes a child "Play" with a text "TxtPlay" under it, which a
// layout table reaches as "Play/TxtPlay". Renaming the button therefore renames its caption too.
KitButton* UiTemplate::KitButtonChild(GameObject& parent, const std::string& name, platform::Vector2 position,
                                      platform::Vector2 size, const std::string& caption) {
    platform::Button* button = ButtonChild(parent, name, position, size);
    TextChild(button->gameObject(), "Txt" + name, {0, 0}, size, caption);
    // Goes on last, when the image, the button and the caption are already in place.
    return button->gameObject().AddComponent<KitButton>();
}

// The cast gives null for a plain transform, so check the result for objects not built here.
platform::RectTransform* UiTemplate::RectOf(GameObject& object) {
    return dynamic_cast<platform::RectTransform*>(&object.transform());
}

void UiTemplate::RegisterOnce(const std::string& name, std::function<void(platform::GameObject&)> builder) {
    // A repeated call drops its builder even when it differs from the first, so two templates must
    // not share a name.
    if (platform::Templates::Has(name)) return;
    platform::Templates::Register(name, std::move(builder), platform::Templates::TransformOf<platform::RectTransform>());
}
