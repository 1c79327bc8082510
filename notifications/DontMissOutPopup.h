#pragma once
// The notification-permission prompt of the home flow: a notify-me button and a close button.
// Notify-me calls the callback given to Init once, before hiding; the caller then asks the system.
#include <functional>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;

class DontMissOutPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "DontMissOutPopup";
    // Registers the template: "BtnNotifyMe" and "BtnClose" (idempotent).
    static void RegisterTemplate();

    platform::Ref<KitButton> btnNotifyMe;
    platform::Ref<KitButton> btnClose;

    void Init(std::function<void()> onNotifyMe) { _onNotifyMe = std::move(onNotifyMe); }

    void OnClickNotifyMe();
    void OnClickClose();

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

  private:
    std::function<void()> _onNotifyMe;
    bool _isClicked = false;
    KitClickHook hookNotify_;
    KitClickHook hookClose_;
};
