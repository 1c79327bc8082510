#pragma once
// The templates of the play area, registered as builders: "Box" (the pooled box), "MagicBox" (the
// rainbow box), "WaitingSlot", "BoxUnlockButton", and the effects "VfxUnlockBox" and
// "VfxUnlockSlot".
namespace PlayAreaTemplates {

// Clip lengths of the templates, in seconds.
constexpr float BoxInDuration = 0.5f;
constexpr float BoxOutDuration = 0.75f;
constexpr float BoxChangeDuration = 0.5f;
constexpr float RingAppearDuration = 0.3f;
// Slots per box: a level is sized at three pieces per box.
constexpr int BoxSlotCount = 3;

// Registers every builder (again is harmless).
void Register();

}  // namespace PlayAreaTemplates
