#pragma once
// The small popup that tells the player a sign-in or sign-out of the save-progress popup worked.
// One cached instance: whoever prepares it sets the text (and, after a sign-in that replaced the
// device's progress, the continue action that reloads the game) before pushing it.
#include <functional>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "player_data/account/AuthService.h"

namespace platform {
class Text;
}
class KitButton;

class SaveProgressSucceededPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "SaveProgressSucceededPopup";
    // Registers the template: the popup with a "TxtSucceed" text and a "BtnContinue" kit button
    // (idempotent).
    static void RegisterTemplate();

    platform::Ref<platform::Text> txtSucceed;
    platform::Ref<KitButton> btnContinue;

    // "SIGN_IN_BTN" / "SIGN_OUT_BTN" with the provider's name, then "!".
    void SetText(LoginProvider provider, bool forSignin);
    SaveProgressSucceededPopup* SetContinueAction(std::function<void()> onContinue);
    bool HasContinueAction() const { return static_cast<bool>(_onContinue); }
    // Runs the continue action once (an error from it is raised again after the popup hid).
    void OnContinue();

    void Awake() override;
    void OnDestroy() override;

  private:
    std::function<void()> _onContinue;
    platform::Ref<KitButton> hooked_;
};
