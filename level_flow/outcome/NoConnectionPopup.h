#pragma once
// The no-connection popup. Its retry button checks for a few seconds whether the network status
// watcher reports a connection again and closes the popup as soon as it does; otherwise the button
// comes back for another try. The popup never sends a request itself: the watcher's own polling
// is what finds the connection. The no-connection service owns the instance and shows it when the
// device goes offline.
//
// The art comes later: the template carries the button, its two texts and the sprite names the
// button swaps between, with no artwork behind them yet.
#include <string>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Routine.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

class NoConnectionPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "NoConnectionPopup";
    static constexpr const char* RetryTerm = "NO_CONNECTION_RETRY";
    static constexpr const char* CheckingTerm = "NO_CONNECTION_CHECKING";

    platform::Ref<platform::Button> btnRefresh;
    platform::Ref<platform::Image> btnRefreshImg;
    std::string normalBtnSprite = "btn_retry_normal";
    std::string disableBtnSprite = "btn_retry_disable";
    // Shown while the button can be tapped: the term RetryTerm.
    platform::Ref<platform::Text> retryTxt;
    // Shown while a check runs: the term CheckingTerm and one to three dots.
    platform::Ref<platform::Text> checkingTxt;

    // Seconds a check waits for a connection before the button comes back.
    float timeChecking = 4.f;
    // Seconds between two steps of the dots.
    float timeForUpdateText = 0.5f;

    void Awake() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    // The retry button's handler: the checking look, then the check.
    void OnBtnRefreshClick();
    // The retry look: button enabled with its normal sprite, the retry text shown.
    void ResetBtn();
    // The checking look: button disabled with its grey sprite, the checking text with three dots,
    // its size fixed so the changing dots do not resize it.
    void DisableBtn();
    // The checking text with the next count of dots: 1, 2, 3, 1, ...
    void UpdateTextDisable();
    bool IsChecking() const { return checking_.IsRunning(); }

    // The popup's template under TemplateName (idempotent).
    static void RegisterTemplates();

  private:
    platform::Routine CheckConnection();

    platform::RoutineHandle checking_;
    // The checking text without its dots, in the language of the last check.
    std::string checkingBase_;
};
