/*
 * Creates plain controls in code for a page whose layout has none, using fixed colours and font
 * sizes. Two helpers place everything: NewRect() puts an object of fixed size at an offset from
 * its parent's centre, and CreateChildRect() stretches one over its parent. The public creators
 * add the graphics and texts on top and connect them to the button, field or toggle they return.
 * Nothing is remembered between calls except the page, so calling a creator twice makes two
 * objects.
 */
#include "devtools/SeasonalDevControls.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace seasonal_dev {

using platform::Color;
using platform::GameObject;
using platform::RectTransform;
using platform::Text;
using platform::Vector2;

RectTransform* Controls::NewRect(const std::string& objectName, platform::Transform* parent, Vector2 position,
                                 Vector2 size) {
    // A null parent means the page itself. The object is created with a RectTransform, which is
    // what makes the static_cast below valid.
    GameObject* go = GameObject::CreateWith<RectTransform>(objectName, parent ? parent : &page_.transform());
    // The layer is copied from the page so that a camera drawing the page's layer draws the new
    // object too.
    go->SetLayer(page_.gameObject().layer());
    auto* rect = static_cast<RectTransform*>(&go->transform());
    // With both anchors on one point, the size delta is the actual size and the position is the
    // offset from the parent's centre.
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

void Controls::SizePage(Vector2 size) {
    // A page with a plain transform is left alone. The delta equals the page's size only while its
    // anchors coincide.
    if (auto* rect = dynamic_cast<RectTransform*>(&page_.transform())) rect->SetSizeDelta(size);
}

Text* Controls::CreateText(const std::string& objectName, const std::string& value, Vector2 position, Vector2 size,
                           float fontSize, platform::Transform* parent) {
    auto* label = NewRect(objectName, parent, position, size)->gameObject().AddComponent<Text>();
    label->SetText(value);
    label->SetFontSize(fontSize);
    label->SetAlignment(platform::TextAlignment::Center);
    label->SetColor(Color(1, 1, 1, 1));
    return label;
}

platform::Button* Controls::CreateButton(const std::string& objectName, const std::string& label, Vector2 position,
                                         Vector2 size) {
    GameObject& go = NewRect(objectName, nullptr, position, size)->gameObject();
    auto* image = go.AddComponent<platform::Image>();
    image->SetColor(Color(0.25f, 0.55f, 0.95f, 1));
    auto* button = go.AddComponent<platform::Button>();
    button->SetTargetGraphic(image);
    // The caption object is named after the visible label, not after objectName: "Start" gives
    // "StartLabel". It fills the button because it takes the same size.
    CreateText(label + "Label", label, {0, 0}, size, 30, &go.transform());
    return button;
}

RectTransform* Controls::CreateChildRect(platform::Transform& parent, const std::string& objectName,
                                         Vector2 position, Vector2 sizeDelta) {
    GameObject* go = GameObject::CreateWith<RectTransform>(objectName, &parent);
    go->SetLayer(parent.gameObject().layer());
    auto* rect = static_cast<RectTransform*>(&go->transform());
    // Anchors on opposite corners make the size delta a difference from the parent's size: {0, 0}
    // fills it, negative values shrink it.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(sizeDelta);
    return rect;
}

Text* Controls::CreateInputText(platform::Transform& parent, const std::string& objectName, const std::string& value,
                                Color color, platform::TextAlignment alignment) {
    RectTransform* rect = CreateChildRect(parent, objectName, {0, 0}, {0, 0});
    auto* label = rect->gameObject().AddComponent<Text>();
    label->SetText(value);
    label->SetFontSize(30);
    label->SetColor(color);
    label->SetAlignment(alignment);
    return label;
}

platform::InputField* Controls::CreateInput(const std::string& objectName, const std::string& placeholder,
                                            Vector2 position, Vector2 size) {
    GameObject& go = NewRect(objectName, nullptr, position, size)->gameObject();
    auto* image = go.AddComponent<platform::Image>();
    image->SetColor(Color(1, 1, 1, 1));
    auto* input = go.AddComponent<platform::InputField>();
    input->SetTargetGraphic(image);
    input->SetContentType(platform::InputField::ContentType::IntegerNumber);
    // A field of 300 x 80 leaves a text area of 272 x 60. Text and placeholder both fill that
    // area, so they start at the same place.
    RectTransform* area = CreateChildRect(go.transform(), "Text Area", {0, 0}, {-28, -20});
    input->SetTextComponent(CreateInputText(*area, "Text", "", Color(0, 0, 0, 1), platform::TextAlignment::Left));
    input->SetPlaceholder(
        CreateInputText(*area, "Placeholder", placeholder, Color(0, 0, 0, 0.45f), platform::TextAlignment::Left));
    return input;
}

platform::Toggle* Controls::CreateToggle(const std::string& objectName, const std::string& label, Vector2 position,
                                         Vector2 size, bool on) {
    GameObject& go = NewRect(objectName, nullptr, position, size)->gameObject();
    auto* toggle = go.AddComponent<platform::Toggle>();

    RectTransform* back = NewRect("Background", &go.transform(), {24, 0}, {42, 42});
    // NewRect() anchored the box at the centre; this moves it to the left edge. The position is
    // then set again, now measured from that edge.
    back->SetAnchors({0, 0.5f}, {0, 0.5f});
    back->SetAnchoredPosition({24, 0});
    auto* backImage = back->gameObject().AddComponent<platform::Image>();
    backImage->SetColor(Color(1, 1, 1, 1));

    RectTransform* check = CreateChildRect(*back, "Checkmark", {0, 0}, {0, 0});
    // Replaces the full stretch by the middle 60 percent of the box, about 25 of its 42 units, so
    // a white border stays visible.
    check->SetAnchors({0.2f, 0.2f}, {0.8f, 0.8f});
    auto* checkImage = check->gameObject().AddComponent<platform::Image>();
    checkImage->SetColor(Color(0.2f, 0.8f, 0.35f, 1));

    Text* caption = CreateText(label + "Label", label, {86, 0}, {size.x - 86, size.y}, 28, &go.transform());
    caption->SetAlignment(platform::TextAlignment::Left);

    toggle->SetTargetGraphic(backImage);
    toggle->SetGraphic(checkImage);
    // Set after the check mark is assigned, so the starting state has its graphic to act on, and
    // without notifying listeners.
    toggle->SetIsOnWithoutNotify(on);
    return toggle;
}

}  // namespace seasonal_dev
