/*
 * Connects a tab's button click to a sound, a haptic and the owner's callback, and animates its
 * icon between two scales. Focusing and unfocusing have a tween each, and both are killed before a
 * new one starts, so the two never pull the icon in opposite directions.
 */
#include "home/widgets/MenuBarButton.h"

#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"

void MenuBarButton::Awake() {
    _button = gameObject().GetComponent<platform::Button>();
    _rectTransform = dynamic_cast<platform::RectTransform*>(&transform());
    // An object without a button gets no tap handling, but it can still be focused and clicked
    // from code.
    if (auto* button = _button.Get()) button->onClick.AddListener(this, &MenuBarButton::HandleTap);
}

void MenuBarButton::OnDestroy() {
    if (auto* button = _button.Get()) button->onClick.RemoveListener(this, &MenuBarButton::HandleTap);
    _focusSequence.Kill();
    _unfocusSequence.Kill();
}

void MenuBarButton::HandleTap() {
    if (!noSound)
        if (auto* audio = SettingManager::Find()) audio->PlaySound(EnumAudio::button);
    SettingManager::Vibrate(VibrationConstant::_selectionAmplitude, 220.f, VibrationConstant::_tabChangeDuration);
    if (OnClick) OnClick();
}

void MenuBarButton::OnClickButton() {
    if (OnClick) OnClick();
}

void MenuBarButton::Focus() {
    focused_ = true;
    if (auto* background = focusBackground.Get()) background->SetActive(true);
    // The last state asked wins: an unfocus still scaling down would fight the focus.
    _unfocusSequence.Kill();
    _focusSequence.Kill();
    if (auto* image = icon.Get())
        _focusSequence = platform::DOScale(&image->transform(), focusIconScale, duration);
}

void MenuBarButton::Unfocus() {
    focused_ = false;
    if (auto* background = focusBackground.Get()) background->SetActive(false);
    // The background switches at once while the icon takes `duration` to shrink. On a tab already
    // at rest unfocused, the new tween ends at the scale it started from.
    _focusSequence.Kill();
    _unfocusSequence.Kill();
    if (auto* image = icon.Get())
        _unfocusSequence = platform::DOScale(&image->transform(), unfocusIconScale, duration);
}
