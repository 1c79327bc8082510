#pragma once
// The home level path: the current and the next levels, and the Play button under them. So far
// only the Play button's face: the path's nodes, the nightmare slots with their reveal and
// schedules, the mascot and the swipe handler come with the level path's art and the nightmare
// event.
#include <cstdint>

#include "gameplay/LevelModeType.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class ButtonPlayHome;

class LevelHome : public platform::Behaviour {
  public:
    platform::Ref<ButtonPlayHome> buttonPlayHome;

    // Builds the path for the player's level and sets the Play button's face; called by the home
    // screen on each show.
    void Init();

    // The catalogue id shown for the player's level offset levels ahead, and its mode.
    static int32_t LevelIdAhead(int32_t playerLevel, int32_t offset);
    static LevelModeType ModeOfLevelAhead(int32_t playerLevel, int32_t offset);
};
