#pragma once
// Shown instead of a nightmare start while the device is offline: OK hides it and, once the hide
// has completed, runs onOk (the start is tried again); close only hides it. A showing takes one
// press. onOk is dropped when the popup is disabled, so a later showing never runs an old action.
#include <functional>

#include "ui_kit/frames/FrameBase.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

class NightmareOfflinePopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "NightmareOfflinePopup";

    platform::Ref<platform::Button> btnOk;
    platform::Ref<platform::Button> btnClose;
    // The template's message.
    platform::Ref<platform::Text> txtMessage;
    std::function<void()> onOk;

    // The action OK runs (the same field the opener may set right after the push).
    void Init(std::function<void()> action) { onOk = std::move(action); }
    void Awake() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void OnDisable() override { onOk = nullptr; }
    void OnOk();
    void OnClose();

    // The popup's template under TemplateName (idempotent).
    static void RegisterTemplates();

  private:
    bool _isClicked = false;
};
