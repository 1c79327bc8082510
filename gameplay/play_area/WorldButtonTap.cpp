#include "gameplay/play_area/WorldButtonTap.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"

namespace WorldButtonTap {

bool IsOwnHit(const platform::Behaviour& button, const platform::RaycastHit& hit) {
    return hit.collider && platform::IsAlive(hit.collider) && &hit.collider->gameObject() == &button.gameObject();
}

void PlayFeedback() {
    // Only a service that woke claims the instance: no scene search on a tap where none exists.
    if (SettingManager::HasInstance())
        if (auto* settings = SettingManager::Find()) settings->PlaySound(EnumAudio::button);
    SettingManager::Vibrate(VibrationConstant::_selectionAmplitude, 220.f, VibrationConstant::_tapUiDuration);
}

}  // namespace WorldButtonTap
