#pragma once
// Lets a signed-in player erase the saved game everywhere: the account's cloud copy and the
// progress on the device. It asks twice: a first screen explains, a second asks whether the player
// is sure, and only a confirm there starts the reset (which signs out and restarts the game).
// Close on the second screen goes back to the first. When the cloud copy cannot be deleted the
// reset stops before anything local is touched; the player is told so and stays on the second
// screen to try again.
#include <functional>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "platform/engine/Task.h"
#include "platform/tween/Tween.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace platform
class KitButton;

class DeleteSavePopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "DeleteSavePopup";
    static constexpr float AnimSeconds = 0.2f;
    static constexpr float CloudDeleteFailedTooltipSeconds = 5.f;
    // Registers the template: "BtnClose", "BtnConfirm", "TxtTitle", a "Panel" with a canvas group
    // holding "TxtContent", and a full-size "BlockPanel" (idempotent).
    static void RegisterTemplate();

    platform::Ref<KitButton> btnClose;
    platform::Ref<KitButton> btnConfirm;
    platform::Ref<platform::Text> txtTitle;
    platform::Ref<platform::Text> txtContent;
    platform::Ref<platform::CanvasGroup> cgPanel;
    platform::Ref<platform::GameObject> blockPanel;

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Init();

    void OnConfirm();
    void OnClose();
    // Hides once; ignored while closing or resetting.
    void Close();

    void PlayAnimSwitch();
    void PlayAnimHide(std::function<void()> onComplete);
    void PlayAnimShow(std::function<void()> onComplete);
    void DeleteSavedGameText();
    void AreYouSureText();

    bool IsConfirmScreen() const { return _isConfirmed; }
    bool IsBusy() const { return _isClicked; }

    void Awake() override;
    void OnDestroy() override;

  private:
    platform::Task<> ResetFlow();
    void KillAnim();

    bool _isClicked = false;
    bool _isConfirmed = false;
    platform::Sequence anim_;
    KitClickHook hookClose_;
    KitClickHook hookConfirm_;
};
