#pragma once
// Shown instead of a nightmare start while the device is offline: OK hides it and then runs
// onOk (the start is tried again); close only hides it. onOk is dropped when the popup is
// disabled, so a later showing never runs an old action.
#include <functional>

#include "ui_kit/frames/FrameBase.h"

namespace platform {
class Button;
}

class NightmareOfflinePopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "NightmareOfflinePopup";

    platform::Ref<platform::Button> btnOk;
    platform::Ref<platform::Button> btnClose;
    std::function<void()> onOk;

    void Awake() override;
    void OnDisable() override { onOk = nullptr; }
    void OnOk();
    void OnClose();

    // The popup's template under TemplateName (idempotent).
    static void RegisterTemplates();
};
