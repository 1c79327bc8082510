#pragma once
// The haptic presets of the kit's buttons, by the kind a button is set to.
#include <cstdint>

enum class VibrationButtonType { None = 0, Default = 1, LiveOps = 2 };

class VibrationHelper {
  public:
    // Default: the selection amplitude, 220, the tap duration (80, 220, 40); LiveOps: the light
    // amplitude, 220, the live-ops button duration (80, 220, 120); None and any other value
    // 0, 0, 0 (a pulse of no length, which vibrates nothing).
    static void GetVibrationButtonInfo(VibrationButtonType type, int& amplitude, float& frequency,
                                       int64_t& duration);
};
