#pragma once
// The kinds of vibration the haptics library knows, with the names its log lines use.
#include <string_view>

namespace Brontil::Vibration {

enum class VibrationType {
    Default = 0,
    ImpactSoft = 1,
    ImpactLight = 2,
    ImpactMedium = 3,
    ImpactHeavy = 4,
    ImpactRigid = 5,
    Success = 6,
    Failure = 7,
    Warning = 8,
};

// The value's name ("ImpactLight"); "" for a value outside the list.
std::string_view VibrationTypeName(VibrationType type);

}  // namespace Brontil::Vibration
