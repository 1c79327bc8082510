#pragma once
// The volume each music track plays at, relative to the music source's base volume.
#include "ui_kit/audio/EnumAudio.h"

class AudioVolumeConstant {
  public:
    // Per-track levels come with the mixed soundtrack; until then every track plays at full scale.
    static float GetVolumeScale(EnumAudio /*audio*/) { return 1.f; }
};
