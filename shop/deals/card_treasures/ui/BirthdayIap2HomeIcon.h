#pragma once
// The card-treasures button on the home screen, with the offer's countdown. It shows while the
// manager wants the offer on show in the current home context, opens the popup, and follows the
// manager's session events in between home starts: hidden on purchase and on finalization, kept
// (as finished) on an expiry still on show. Main thread only.
#include "framework/bases/AbstractHomeIcon.h"
#include "platform/engine/Object.h"

class BirthdayIap2Manager;
class BirthdayIap2Timer;
class KitButton;
enum class BirthdayIap2EndReason : int32_t;

class BirthdayIap2HomeIcon : public AbstractHomeIcon {
  public:
    static constexpr const char* MismatchTerm = "EVENT_MISMATCH_DATE_TIME";
    static constexpr float MismatchTooltipSeconds = 3.f;

    platform::Ref<KitButton> button;
    platform::Ref<BirthdayIap2Timer> timer;

    void InitHomeIcon() override;
    void OnShowHomeIcon(HomeStartPhase phase) override;
    void OnEnable() override;
    void OnDestroy() override;

    void RefreshHomeIconState(bool reconcileRollbackTimer);
    void OnClick();
    void OnSessionStart();
    void OnSessionEnd(BirthdayIap2EndReason reason);
    void OnSessionFinalized() { Hide(); }
    void OnPackageBought() { Hide(); }
    void OnRuntimeStateChanged() { RefreshHomeIconState(true); }
    void HookManager();
    void UnhookManager();

    bool IsManagerHooked() const { return _managerHooked; }

  private:
    bool _buttonHooked = false;
    bool _managerHooked = false;
    platform::Ref<KitButton> hookedButton_;
    platform::Ref<BirthdayIap2Manager> hookedManager_;
};
