#pragma once
// The question the seasonal boards ask when their time is up with pickaxes left: a title, the
// warning that quitting loses them, the count left, and the close, stay and quit buttons. Every
// board's quit popup is laid out alike; only its title and panel colour differ.
#include "platform/engine/Math.h"

class KitButton;
namespace platform {
class GameObject;
class Text;
}  // namespace platform

struct SeasonalQuitPopupParts {
    platform::Text* pickaxesAmount = nullptr;
    KitButton* close = nullptr;
    KitButton* stay = nullptr;
    KitButton* quit = nullptr;
};

// Builds the layout under root (which holds the popup component) and leaves root inactive.
SeasonalQuitPopupParts BuildSeasonalQuitPopup(platform::GameObject& root, const char* title, platform::Color panel);
