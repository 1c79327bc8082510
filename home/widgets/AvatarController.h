#pragma once
// The player's avatar, frame and badge on the home screen (and the other views that show them).
// The home screen opens the profile from the button on the same object.
//
// The cosmetics catalogue lookups, the cached shown objects and the badge season check come with
// the profile cosmetics; until then Init and ForceApplyAvatar leave the default objects as they
// are.
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class AvatarController : public platform::Behaviour {
  public:
    // Will complete the player's profile data against the catalogue; nothing until the profile
    // cosmetics exist.
    void Init() {}
    // Will show the frame, avatar and badge saved in the player record; nothing until the profile
    // cosmetics exist.
    void ForceApplyAvatar() {}
};
