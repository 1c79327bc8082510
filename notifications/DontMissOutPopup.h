#pragma once
// The notification-permission prompt of the home flow: close, no-thanks and notify-me. Only the
// first press of a showing counts; notify-me runs the action given to Init before hiding (the
// caller then asks the system). Deactivation forgets the action, so a later showing without
// Init asks nothing. Each showing is reported to analytics.
#include <functional>

#include "platform/engine/Object.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;

class DontMissOutPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "DontMissOutPopup";
    // The player's texts, in the localization tables.
    static constexpr const char* TitleTerm = "DMO_TITLE";
    static constexpr const char* BodyTerm = "DMO_BODY";
    static constexpr const char* NotifyMeTerm = "DMO_NOTIFY_ME";
    static constexpr const char* NoThanksTerm = "DMO_NO_THANKS";
    // Registers the template: "BtnClose", "BtnNoThanks" and "BtnNotifyMe" under "Panel"
    // (idempotent).
    static void RegisterTemplate();

    platform::Ref<KitButton> btnClose;
    platform::Ref<KitButton> btnNoThanks;
    platform::Ref<KitButton> btnNotifyMe;

    void Init(std::function<void()> onNotifyMe) { _onNotifyMe = std::move(onNotifyMe); }

    // Close and no-thanks.
    void OnDismiss();
    void OnNotifyMe();
    // Older names of the two handlers.
    void OnClickClose() { OnDismiss(); }
    void OnClickNotifyMe() { OnNotifyMe(); }

    bool IsClicked() const { return _isClicked; }
    bool HasNotifyMeAction() const { return static_cast<bool>(_onNotifyMe); }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

  private:
    void Localize();

    bool _isClicked = false;
    std::function<void()> _onNotifyMe;
    KitClickHook hookClose_;
    KitClickHook hookNoThanks_;
    KitClickHook hookNotifyMe_;
};
