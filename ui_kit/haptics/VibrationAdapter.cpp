/*
 * Maps each vibration kind to a pulse or a waveform built from the game's constants and hands it
 * to VibrationAndroid, which does the playing. It keeps no state of its own.
 */
#include "ui_kit/haptics/VibrationAdapter.h"

#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "ui_kit/haptics/VibrationAndroid.h"
#include "ui_kit/haptics/VibrationConstant.h"

namespace {

using Brontil::Vibration::VibrationAndroid;

// The constants are fixed arrays, while the library takes vectors.
template <class T, size_t N>
std::vector<T> ToVector(const std::array<T, N>& values) {
    return {values.begin(), values.end()};
}

}  // namespace

void VibrationAdapter::VibrateAndroid(int64_t duration, int amplitude, bool stop) {
    VibrationAndroid::Vibrate(duration, amplitude, stop);
}

void VibrationAdapter::VibrateAndroid(VibrationType type) {
    using C = VibrationConstant;
    // Every case returns, so the warning below the switch is reached only by a value that none of
    // them names.
    switch (type) {
        case VibrationType::Default:
            VibrationAndroid::Vibrate(VibrationType::Default);
            return;
        case VibrationType::ImpactSoft:
            VibrationAndroid::Vibrate(40, C::_softAmplitude);
            return;
        case VibrationType::ImpactLight:
            VibrationAndroid::Vibrate(40, C::_lightAmplitude);
            return;
        case VibrationType::ImpactMedium:
            VibrationAndroid::Vibrate(C::_mediumDuration, C::_mediumAmplitude);
            return;
        case VibrationType::ImpactHeavy:
            VibrationAndroid::Vibrate(C::_heavyDuration, C::_heavyAmplitude);
            return;
        case VibrationType::ImpactRigid:
            VibrationAndroid::Vibrate(C::_mediumDuration, C::_rigidAmplitude);
            return;
        case VibrationType::Success:
            // Timings and amplitudes are matched by position and must be equally long, or the
            // library drops the amplitudes. The -1 means no repeat.
            VibrationAndroid::Vibrate(ToVector(C::_successPattern), ToVector(C::_successPatternAmplitude),
                                      -1);
            return;
        case VibrationType::Failure:
            VibrationAndroid::Vibrate(ToVector(C::_failurePattern), ToVector(C::_failurePatternAmplitude),
                                      -1);
            return;
        case VibrationType::Warning:
            VibrationAndroid::Vibrate(ToVector(C::_warningPattern), ToVector(C::_warningPatternAmplitude),
                                      -1);
            return;
    }
    platform::Debug::LogWarning("Undefined vibration type " + std::to_string(static_cast<int>(type)));
}

// The order differs from VibrateAndroid: amplitude comes first here and duration first there. Both
// are integers, so the compiler would accept a swapped pair; Vibrate(200, 40, ...) is 40 ms at
// amplitude 200.
void VibrationAdapter::Vibrate(int amplitude, int64_t duration, float /*frequency*/, bool stop) {
    VibrateAndroid(duration, amplitude, stop);
}
