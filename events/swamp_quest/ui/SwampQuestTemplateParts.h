#pragma once
// What the Swamp Quest templates (the popups, the main screen and the home icon) are built from.
#include <string>

#include "events/swamp_quest/SwampQuestTimer.h"
#include "ui_kit/kit/UiTemplate.h"

class KitButton;
class SwampQuestFrame;
class SwampQuestProfileView;
namespace platform {
class GameObject;
class Text;
}  // namespace platform

namespace SwampQuestTemplateParts {

// A text that takes no taps; fontSize 0 keeps the kit's plain text style.
platform::Text* Label(platform::GameObject& parent, const std::string& name, platform::Vector2 position,
                      platform::Vector2 size, const std::string& text, float fontSize = 0);

// A countdown of the quest: a child "Timer" holding the event framework's countdown widget (the
// quest's event id, counting by payload time, its text "TxtTime") and the companion that tells it
// which of the quest's ends it counts to.
SwampQuestTimer* Countdown(platform::GameObject& parent, platform::Vector2 position, platform::Vector2 size,
                           SwampQuestTimer::Target target, float fontSize = 0);

// The frame's "X" close button (a red square named "BtnClose"), set as the frame's btnClose.
KitButton* CloseButton(SwampQuestFrame& frame, platform::GameObject& parent, platform::Vector2 position);

// A portrait: the profile view and the avatar widget on one object, a canvas group for its fades
// and a placeholder ("Default") that a simulated player's look hides.
SwampQuestProfileView* Portrait(platform::GameObject& parent, const std::string& name, platform::Vector2 position,
                                float size);
// The same parts on an object of its own (a portrait template's root), sized size x size.
SwampQuestProfileView* PortraitOn(platform::GameObject& object, float size);

}  // namespace SwampQuestTemplateParts
