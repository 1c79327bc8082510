#pragma once
// The skeletal booster effects: the hammer that strikes where the extra waiting slot goes, the
// scissors (one cut, and the long form of two or three cuts) and the broom. They only animate and
// report back through their completion; the booster manager decides what changes and when.
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace platform {
class SkeletonAnimation;
}

// What the four effects share: play `animationName` once on track 0 from the setup pose, then run
// the completion and hide the effect's object. Without a skeleton the completion runs at once, so
// the booster that waits on it still settles.
class SkeletalBoosterEffect : public platform::Behaviour {
  public:
    // Set on the component.
    platform::Ref<platform::SkeletonAnimation> skeletonAnim;
    std::string animationName = "animation";

    // Activates or deactivates the effect's object.
    void Show(bool visible);

  protected:
    // Where the effect stands before it plays; the default leaves it where it is.
    virtual void Place() {}
    // The class name for log lines.
    virtual const char* EffectName() const = 0;
    void PlayOnce(std::function<void()> onComplete);
};

class Hammer : public SkeletalBoosterEffect {
  public:
    // Strikes at the place of the waiting area's next slot.
    void PlayAnimation(std::function<void()> onComplete);

  protected:
    void Place() override;
    const char* EffectName() const override { return "Hammer"; }
};

class Scissors : public SkeletalBoosterEffect {
  public:
    // Cuts at the level container's position.
    void PlayAnimation(std::function<void()> onComplete);

  protected:
    void Place() override;
    const char* EffectName() const override { return "Scissors"; }
};

class ScissorsLong : public SkeletalBoosterEffect {
  public:
    ScissorsLong() { animationName = "2"; }

    // Cuts at its own authored position offset by the level container's position.
    void PlayAnimation(std::function<void()> onComplete);
    // Chooses the two-cut ("2") or three-cut ("3") animation; any other count is refused with an
    // error and the animation stays as it was.
    void SetCount(int count);

  protected:
    void Place() override;
    const char* EffectName() const override { return "ScissorsLong"; }

  private:
    // Its own position the first time it played: every play is placed from it, so repeated plays
    // do not add the container's position again and again.
    std::optional<platform::Vector3> _basePosition;
};

class BroomSweep : public SkeletalBoosterEffect {
  public:
    // Sweeps where it stands.
    void PlaySweep(std::function<void()> onComplete);
    // The waiting form: starts the sweep and waits until its completion has run, at most the
    // animation's length plus SweepWaitMargin seconds of game time (a hidden or frozen skeleton
    // never completes; the caller must not wait for ever).
    platform::Routine PlaySweep();

    static constexpr float SweepWaitMargin = 3.f;

  protected:
    const char* EffectName() const override { return "BroomSweep"; }
};
