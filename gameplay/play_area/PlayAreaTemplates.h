#pragma once
// The templates of the play area, registered as builders: "Box" (the pooled box), "MagicBox" (the
// rainbow box), "WaitingSlot", "BoxUnlockButton", "AddWaitingSlotButton" (the plus of the waiting
// row), and the effects "VfxUnlockBox" and "VfxUnlockSlot".
namespace platform {
class GameObject;
}
class AddWaitingSlotButton;

namespace PlayAreaTemplates {

// Clip lengths of the templates, in seconds.
constexpr float BoxInDuration = 0.5f;
constexpr float BoxOutDuration = 0.75f;
constexpr float BoxChangeDuration = 0.5f;
constexpr float RingAppearDuration = 0.3f;
// Slots per box: a level is sized at three pieces per box.
constexpr int BoxSlotCount = 3;

// The plus of the waiting row on `root`: the button with its base and plus renderers and the
// collider its world tap hits. The scene's own plus object is built with it.
AddWaitingSlotButton* BuildAddWaitingSlotButton(platform::GameObject& root);

// Registers every builder (again is harmless).
void Register();

}  // namespace PlayAreaTemplates
