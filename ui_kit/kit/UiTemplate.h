#pragma once
// What popup and screen templates are built from: interface children (objects with a
// rectangle transform) under a parent, plain or carrying a text or a button. The placed forms set
// the anchored position and size; the plain forms keep the rectangle's defaults.
#include <functional>
#include <string>

#include "platform/engine/Math.h"

namespace platform {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace platform

class KitButton;

class UiTemplate {
  public:
    // Registers an interface template (its root a rectangle transform) under the name once: a
    // second registration, such as every showing's call, keeps the first.
    static void RegisterOnce(const std::string& name, std::function<void(platform::GameObject&)> builder);
    static platform::GameObject* Child(platform::GameObject& parent, std::string name);
    static platform::GameObject* Child(platform::GameObject& parent, std::string name,
                                       platform::Vector2 position, platform::Vector2 size);
    static platform::Text* TextChild(platform::GameObject& parent, std::string name);
    static platform::Text* TextChild(platform::GameObject& parent, std::string name,
                                     platform::Vector2 position, platform::Vector2 size,
                                     const std::string& text);
    // A child with an image and a button on it, the image being what the button's hit test uses.
    static platform::Button* ButtonChild(platform::GameObject& parent, std::string name);
    static platform::Button* ButtonChild(platform::GameObject& parent, std::string name,
                                         platform::Vector2 position, platform::Vector2 size);
    // A placed button child with a caption ("Txt" + name, filling it) and the kit's button behaviour.
    static KitButton* KitButtonChild(platform::GameObject& parent, const std::string& name,
                                     platform::Vector2 position, platform::Vector2 size, const std::string& caption);
    // The rectangle of an interface object (these children all have one); none for another object.
    static platform::RectTransform* RectOf(platform::GameObject& object);
};
