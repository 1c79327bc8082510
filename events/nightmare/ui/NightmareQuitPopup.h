#pragma once
// The Nightmare level's quit confirmation: OK hides it and, once the hide has completed, runs
// the quit action (the level is left); return and close hide it and then run the return action,
// when one was given (the in-level settings give none: the player just stays in the level). A
// showing takes one press. Both actions are dropped when the popup is disabled, so a later showing
// never runs an old one.
#include <functional>

#include "ui_kit/frames/FrameBase.h"

namespace platform {
class Button;
}

class NightmareQuitPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "NightmareQuitPopup";

    platform::Ref<platform::Button> btnOk;
    platform::Ref<platform::Button> btnReturn;
    platform::Ref<platform::Button> btnClose;

    void Init(std::function<void()> quitAction, std::function<void()> returnAction = nullptr);
    void Awake() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void OnDisable() override;
    void OnOk();
    void OnReturn();

    // The popup's template under TemplateName (idempotent).
    static void RegisterTemplates();

  private:
    void HideThen(std::function<void()> action);

    bool _isClicked = false;
    std::function<void()> quitAction_;
    std::function<void()> returnAction_;
};
