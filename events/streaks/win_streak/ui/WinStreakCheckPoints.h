#pragma once
// A checkpoint marker of the win-streak board: a skeleton with a closed and an open ("current")
// look. The board decides which checkpoint is current, at most one; a change plays the opening or
// closing once and then loops the new look.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class SkeletonGraphic;
}  // namespace platform

class WinStreakCheckPoints : public platform::Behaviour {
  public:
    int milestoneId = 0;
    platform::Ref<platform::SkeletonGraphic> skeleton;
    std::string idle1 = "idle1";
    std::string idle2 = "idle2";
    std::string anim1To2 = "anim1to2";
    std::string anim2To1 = "anim2to1";

    int MilestoneId() const { return milestoneId; }
    bool IsCurrent() const { return isCurrent_; }
    void Init(bool isCurrent);
    void SetCurrent(bool isCurrent);

  private:
    bool isCurrent_ = false;
};

// A checkpoint marker at the board's target `milestoneId`, under the parent.
WinStreakCheckPoints* BuildWinStreakCheckPoints(platform::GameObject& parent, int milestoneId);
