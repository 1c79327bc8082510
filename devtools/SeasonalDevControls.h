#pragma once
// The default controls the seasonal event pages (umbrella missions, anniversary pickaxes) build
// for whatever their layout lacks: every object a rectangle under the page (or the given parent),
// anchored at the parent's centre unless stated, placed by its offset from that centre.
#include <string>

#include "platform/engine/Math.h"
#include "platform/ui/Text.h"

namespace platform {
class Behaviour;
class Button;
class InputField;
class RectTransform;
class Toggle;
class Transform;
}  // namespace platform

namespace seasonal_dev {

// The first control of its kind among the page's active children (the page itself excluded).
template <class T, class Page>
T* FirstActiveChild(Page& page) {
    for (T* found : page.gameObject().template GetComponentsInChildren<T>(false))
        if (&found->gameObject() != &page.gameObject()) return found;
    return nullptr;
}

class Controls {
  public:
    explicit Controls(platform::Behaviour& page) : page_(page) {}

    // White, centred label.
    platform::Text* CreateText(const std::string& objectName, const std::string& value, platform::Vector2 position,
                               platform::Vector2 size, float fontSize, platform::Transform* parent = nullptr);
    // Blue filled rectangle with a centred caption objectName + "Label" (font size 30).
    platform::Button* CreateButton(const std::string& objectName, const std::string& label,
                                   platform::Vector2 position, platform::Vector2 size);
    // White field for whole numbers with its "Text Area" (14 in from the sides, 10 from top and
    // bottom), "Text" and "Placeholder".
    platform::InputField* CreateInput(const std::string& objectName, const std::string& placeholder,
                                      platform::Vector2 position, platform::Vector2 size);
    // Check box at the left edge and caption label + "Label"; starts at `on`
    // without raising its change event.
    platform::Toggle* CreateToggle(const std::string& objectName, const std::string& label,
                                   platform::Vector2 position, platform::Vector2 size, bool on);
    platform::RectTransform* CreateChildRect(platform::Transform& parent, const std::string& objectName,
                                             platform::Vector2 position, platform::Vector2 sizeDelta);
    platform::Text* CreateInputText(platform::Transform& parent, const std::string& objectName,
                                    const std::string& value, platform::Color color,
                                    platform::TextAlignment alignment);

    // The page's own size, when it is laid out as a rectangle.
    void SizePage(platform::Vector2 size);

  private:
    platform::RectTransform* NewRect(const std::string& objectName, platform::Transform* parent,
                                     platform::Vector2 position, platform::Vector2 size);
    platform::Behaviour& page_;
};

}  // namespace seasonal_dev
