#pragma once
// The nightmare event's invitation, shown by the home start flow. Start sets StartClicked and
// hides; the flow goes on to the tutorial and the board only then. Close hides it with
// StartClicked false. A showing takes one press.
#include "ui_kit/frames/FrameBase.h"

class KitButton;
namespace platform {
class Text;
}

class NightmareStartPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "NightmareStartPopup";

    platform::Ref<KitButton> btnStart;
    platform::Ref<KitButton> btnClose;
    platform::Ref<platform::Text> txtMessage;

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void OnStart();
    void OnClose();
    bool StartClicked() const { return _startClicked; }

    static void RegisterTemplates();

  private:
    bool _isClicked = false;
    bool _startClicked = false;
};
