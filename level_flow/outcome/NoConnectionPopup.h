#pragma once
// The no-connection popup. Its retry button checks for a few seconds whether the network status
// watcher reports a connection again and closes the popup as soon as it does; otherwise the button
// comes back for another try. The popup never sends a request itself: the watcher's own polling
// is what finds the connection.
//
// The art comes later: the template carries the button, its two texts and the sprite names the
// button swaps between, with no artwork behind them yet.
#include <string>

#include "home/frames/FrameBase.h"
#include "platform/engine/Routine.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

class NoConnectionPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "NoConnectionPopup";
    static constexpr const char* CheckingText = "Checking";

    platform::Ref<platform::Button> btnRetry;
    // Shown while the button can be tapped.
    platform::Ref<platform::Text> txtRetry;
    // Shown while a check runs: CheckingText and one to three dots.
    platform::Ref<platform::Text> txtChecking;
    std::string sprNormal = "btn_retry_normal";
    std::string sprChecking = "btn_retry_disable";

    // Seconds between two steps of the dots.
    float timeForUpdateText = 0.5f;
    // Seconds a check waits for a connection before the button comes back.
    float timeChecking = 4.f;

    void Awake() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    // The retry button's handler.
    void OnClickRetry();
    // Retry text shown, checking text hidden, normal sprite, button enabled.
    void ResetButton();
    bool IsChecking() const { return checking_.IsRunning(); }

    // The popup's template under TemplateName (idempotent).
    static void RegisterTemplates();

  private:
    platform::Routine CheckConnection();
    void SetCheckingDots(int dots);

    platform::RoutineHandle checking_;
};
