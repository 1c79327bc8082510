#pragma once
// A locked button that explains itself: a click shows the "coming soon" tooltip for 3 s and shakes
// its lock.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class Image;
}  // namespace platform
class LockShake;

class LockCommingSoonBtn : public platform::Behaviour {
  public:
    static constexpr const char* TooltipTerm = "PRELEVEL_LOCK_2";
    static constexpr float TooltipSeconds = 3.f;

    platform::Ref<platform::Image> root;
    platform::Ref<LockShake> lockShake;

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnClick();

    platform::Ref<platform::Button> button_;
};
