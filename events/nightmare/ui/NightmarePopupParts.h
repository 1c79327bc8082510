#pragma once
// The pieces the nightmare event's small popups are built from, on the portrait reference
// (1080 x 1920): a dimmed backdrop with the event's panel, labels, and captioned buttons.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace NightmarePopupParts {

// Dims root and places the event's panel of that size on it.
platform::GameObject& Panel(platform::GameObject& root, platform::Vector2 size);
platform::Text* Label(platform::GameObject& parent, const char* name, platform::Vector2 at, platform::Vector2 size,
                      const char* text, float fontSize);
// A button with its caption, in the given colour.
platform::Button* CaptionedButton(platform::GameObject& parent, const char* name, platform::Vector2 at,
                                  platform::Vector2 size, const char* caption, platform::Color color);

}  // namespace NightmarePopupParts
