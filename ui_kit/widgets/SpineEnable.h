#pragma once
// Restarts a skeletal animation whenever its object is shown: "animation" on track 0, once.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class SkeletonGraphic;
}

class SpineEnable : public platform::Behaviour {
  public:
    static constexpr const char* AnimationName = "animation";

    platform::Ref<platform::SkeletonGraphic> ske;

    void OnEnable() override;
};
