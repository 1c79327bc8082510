#pragma once
// Small parts the pass screens' templates share.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/Image.h"
#include "ui_kit/kit/UiTemplate.h"

namespace pass_templates {

// A flat picture that lets taps through to what lies beneath it.
inline platform::Image* Picture(platform::GameObject& parent, const std::string& name, platform::Vector2 position,
                                platform::Vector2 size, platform::Color color) {
    auto* image = UiTemplate::Child(parent, name, position, size)->AddComponent<platform::Image>();
    image->SetRaycastTarget(false);
    image->SetColor(color);
    return image;
}

}  // namespace pass_templates
