#pragma once
// The controls the overlay's scene pages share: a plain button with its caption, both named after
// the field ("BtnResetCA" and "TxtBtnResetCA").
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiTemplate.h"

namespace scene_page {

inline constexpr platform::Vector2 kButtonSize{300, 80};

inline platform::Button* CaptionedButton(platform::GameObject& parent, const std::string& name,
                                         platform::Vector2 position, const std::string& caption) {
    platform::Button* button = UiTemplate::ButtonChild(parent, name, position, kButtonSize);
    UiTemplate::TextChild(button->gameObject(), "Txt" + name, {0, 0}, kButtonSize, caption)
        ->SetAlignment(platform::TextAlignment::Center);
    return button;
}

}  // namespace scene_page
