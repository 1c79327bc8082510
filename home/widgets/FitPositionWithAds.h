#pragma once
// Keeps a bottom bar clear of the banner: the bar sits at its with-banner position while a banner
// shows and at its no-banner position otherwise.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace platform {
class RectTransform;
}

class FitPositionWithAds : public platform::Behaviour {
  public:
    platform::Ref<platform::RectTransform> rect;  // the own rectangle when the scene sets none
    platform::Vector2 posWithBanner{0, 0};
    platform::Vector2 posNoBanner{0, 0};

    // With-banner position when a banner is shown, else the no-banner one.
    void UpdatePositionBarBottom();
    // The no-banner position.
    void MoveDown();

  private:
    platform::RectTransform* Rect();
};
