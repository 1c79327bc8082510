#pragma once
// The Nightmare level's quit confirmation: quit hides it and then runs the quit action (the
// level is left); return hides it and then runs the return action, when one was given (the
// in-level settings give none: the player just stays in the level). Both actions are dropped when
// the popup is disabled, so a later showing never runs an old one.
#include <functional>

#include "ui_kit/frames/FrameBase.h"

namespace platform {
class Button;
}

class NightmareQuitPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "NightmareQuitPopup";

    platform::Ref<platform::Button> btnQuit;
    platform::Ref<platform::Button> btnReturn;

    void Init(std::function<void()> quitAction, std::function<void()> returnAction = nullptr);
    void Awake() override;
    void OnDisable() override;
    void OnQuit();
    void OnReturn();

    // The popup's template under TemplateName (idempotent).
    static void RegisterTemplates();

  private:
    std::function<void()> quitAction_;
    std::function<void()> returnAction_;
};
