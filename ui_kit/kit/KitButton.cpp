#include "ui_kit/kit/KitButton.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"

void KitButton::Awake() {
    button_ = gameObject().GetComponent<platform::Button>();
    if (auto* button = button_.Get()) button->onClick.AddListener(this, &KitButton::HandleClick);
}

void KitButton::OnDestroy() {
    if (auto* button = button_.Get()) button->onClick.RemoveListener(this, &KitButton::HandleClick);
}

void KitButton::HandleClick() {
    if (!noSound)
        if (auto* audio = SettingManager::Find()) audio->PlaySound(audioType);
    // The default button preset: selection amplitude, 220, the tap-on-UI duration.
    SettingManager::Vibrate(VibrationConstant::_selectionAmplitude, 220.f, VibrationConstant::_tapUiDuration);
    // A disabled kit button still sounds and vibrates, but raises nothing.
    if (!enabled()) return;
    OnClicked.Invoke();
}
