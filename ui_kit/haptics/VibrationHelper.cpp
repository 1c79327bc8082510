/*
 * Looks up the preset of a button kind; KitButton::HandleClick passes the three results straight
 * on to SettingManager::Vibrate.
 */
#include "ui_kit/haptics/VibrationHelper.h"

#include "ui_kit/haptics/VibrationConstant.h"

void VibrationHelper::GetVibrationButtonInfo(VibrationButtonType type, int& amplitude, float& frequency,
                                             int64_t& duration) {
    switch (type) {
        case VibrationButtonType::Default:
            amplitude = VibrationConstant::_selectionAmplitude;
            frequency = 220.f;
            duration = VibrationConstant::_tapUiDuration;
            return;
        case VibrationButtonType::LiveOps:
            amplitude = VibrationConstant::_lightAmplitude;
            frequency = 220.f;
            duration = VibrationConstant::_liveopsButtonDuration;
            return;
        // Each branch writes all three outputs, so the caller never reads a stale value, even for
        // a number cast from outside the enum.
        default:
            amplitude = 0;
            frequency = 0.f;
            duration = 0;
            return;
    }
}
