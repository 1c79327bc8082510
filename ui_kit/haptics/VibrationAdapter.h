#pragma once
// The game's one road to the haptics library: pulses by duration and amplitude, and the
// vibration kinds with the game's own constants (VibrationConstant), which differ from the
// library's table. iPhone haptics are not offered.
#include <cstdint>

#include "ui_kit/haptics/VibrationType.h"

class VibrationAdapter {
  public:
    using VibrationType = Brontil::Vibration::VibrationType;

    // One pulse; `stop` cuts off what vibrates first.
    static void VibrateAndroid(int64_t duration, int amplitude, bool stop);
    // Default: the engine's standard vibration; ImpactSoft and ImpactLight 40 ms at the soft and
    // light amplitudes; ImpactMedium and ImpactRigid the medium duration at the medium and rigid
    // amplitudes; ImpactHeavy the heavy pair; Success, Failure and Warning their waveforms once.
    // Another value logs "Undefined vibration type {0}".
    static void VibrateAndroid(VibrationType type);
    static void Vibrate(VibrationType type) { VibrateAndroid(type); }
    // The frequency has no effect on the phone's vibrator.
    static void Vibrate(int amplitude, int64_t duration, float frequency, bool stop);
    static void VibrateIOS(int /*amplitude*/) {}
};
