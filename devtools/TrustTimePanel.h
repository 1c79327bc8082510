#pragma once
// Developer page of the trusted clock: shows the trusted and the device time and moves the trusted
// clock to a typed date and time, read as UTC or as the device's local time. The shift is kept in
// the trusted-time debug settings and applied again whenever the page first comes alive.
//
// A shift is applied only while time is trusted: before that the provider cannot take one, and the
// stored shift is left as it was (an error is logged). Every failure is logged, never thrown.
// Main thread only.
#include "framework/time/TrustTimeDebugSettingsStore.h"
#include "platform/engine/Component.h"

namespace platform {
class Button;
class GameObject;
class InputField;
class Text;
}  // namespace platform

class TrustTimePanel : public platform::Behaviour {
  public:
    // Adds the panel to the page root, builds its controls (each named as its field with the first
    // letter upper-cased) and, when the root is already shown, brings the panel alive.
    static void BuildPage(platform::GameObject& root);

    platform::InputField* daysInputField = nullptr;   // "dd/MM/yyyy"
    platform::InputField* hoursInputField = nullptr;  // "HH:mm:ss"; empty counts as 00:00:00
    platform::Text* txtCurrentTime = nullptr;
    platform::Text* txtLocalTime = nullptr;
    platform::Button* applyBtn = nullptr;  // required
    platform::Button* inputModeBtn = nullptr;
    platform::Text* txtInputMode = nullptr;

    // Once per panel, when applyBtn is set: applies the saved shift, restores the mode, binds the
    // buttons and fills the label and the inputs.
    void ComeAlive();
    void OnEnable() override;
    void FixedUpdate() override;

    void OnApplyButtonClick();
    void OnInputModeButtonClick();

    TrustTimeDebugInputMode InputMode() const { return inputMode; }

  private:
    void ApplyData();
    void RefreshInputModeLabel();
    void PopulateInputFields(const TrustTimeDebugSettingsData& settings);
    void UpdateCurrentTimeTxt();
    void ResetInvalidInput();
    bool ParseInputs(platform::DateTime& utc) const;

    bool alive_ = false;
    TrustTimeDebugInputMode inputMode = TrustTimeDebugInputMode::Utc;
    float currentCoolDownTime = 0;
};
