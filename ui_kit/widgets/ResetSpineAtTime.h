#pragma once
// Two components that restart a named animation of an interface skeleton when their object is
// enabled: ResetSpineAtTime from a given time on a given track (the pose at that time shows on
// the very frame of the enable), SpineUIAutoPlay from the start on track 0.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class SkeletonGraphic;
}

class ResetSpineAtTime : public platform::Behaviour {
  public:
    std::string animationName;
    float startTime = 0.f;
    bool loop = true;
    int32_t trackIndex = 0;
    platform::Ref<platform::SkeletonGraphic> skeletonGraphic;

    void PlayAnimationFromTime();
    void OnEnable() override { PlayAnimationFromTime(); }
};

class SpineUIAutoPlay : public platform::Behaviour {
  public:
    platform::Ref<platform::SkeletonGraphic> skeletonGraphic;
    std::string animationName;
    bool loop = true;

    void Awake() override;
    void OnEnable() override;
};
