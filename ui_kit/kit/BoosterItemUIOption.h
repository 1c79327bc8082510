#pragma once
// A booster cell of the level screen in the second skin: at creation the button, its grey form and
// the count badge take the new art, the plus icon its new art at a fixed size, and the old padlock
// fades out behind a copy of the new lock badge of its own; the badges then move to their places.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace platform {
class Image;
}

class BoosterItemUIOption : public platform::Behaviour {
  public:
    // Where the cell's copy of the new lock badge sits, under the old padlock's parent.
    static constexpr platform::Vector2 LockBadgePosition{8.6f, -58.8f};
    static constexpr float LockBadgeScale = 0.65f;

    platform::Ref<platform::Image> btnBoosterUI;
    platform::Ref<platform::Image> btnBoosterGrayUI;
    platform::Ref<platform::Image> iconNotiUI;
    platform::Ref<platform::Image> iconPlusUI;
    platform::Ref<platform::Image> iconLockUI;
    platform::Vector2 iconNotiPos{77.f, -56.4f};
    platform::Vector2 iconPlusPos{74.8f, -58.3f};
    platform::Vector2 iconLockPos{71.2f, -58.3f};
    int iconPlusSize = 75;

    // The cell's copy of the new lock badge; none before creation or without a template.
    platform::GameObject* lockBadge() const { return lockBadge_.Get(); }

    void Awake() override;

  private:
    platform::Ref<platform::GameObject> lockBadge_;
};
