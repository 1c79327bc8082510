#pragma once
// The home mascot's animation by the difficulty of the player's level: a loop of idles for a
// normal level (never the same idle twice in a row), a hard or very hard entry followed by its loop.
#include <array>

#include "framework/events/LevelModeType.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class SkeletonGraphic;
}

class MascotController : public platform::Behaviour {
  public:
    static constexpr std::array<const char*, 3> IdleNames{"Idle_1", "Idle_2", "Idle_3"};

    platform::Ref<platform::SkeletonGraphic> skeletonGraphic;
    // The idle played last (-1 before the first); kept across PlayAnim calls.
    int lastNormalIdleIndex = -1;

    // Stops the running animation and starts the one of the mode; nothing for another value.
    void PlayAnim(LevelModeType mode);

    bool IsAnimating() const { return running_.IsRunning(); }

  private:
    platform::Routine IdleLoop();
    platform::Routine EntryThenLoop(const char* entry, const char* loop);
    // Plays the animation once on track 0 and answers its length in game time; negative when it
    // cannot play.
    float PlayOnce(const char* name);

    platform::RoutineHandle running_;
};
