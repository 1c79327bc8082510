#pragma once
// A flat picture of the player's applied avatar, for views that show the look without the
// animated avatar widget. It follows every saved profile change while enabled.
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

struct ChangeProfileArgs;
namespace platform {
class Image;
}

class CurrentAvatarProfileImage : public platform::Behaviour {
  public:
    // The image to fill; the image on this object when none is set.
    platform::Ref<platform::Image> image;
    // Size the image to the avatar picture.
    bool setNativeSize = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Shows the applied avatar's picture; nothing until the image, the player record and the
    // catalogue exist, or when the entry has no picture.
    void RefreshAvatarImage();

  private:
    void HandleChangeProfile(ChangeProfileArgs args);
    bool listening_ = false;
};
