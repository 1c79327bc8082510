#pragma once
// The purchase bonus's button on the home screen: the icon look of the current set and tier with
// the pack's countdown, opening the popup. It is shown or hidden at each home start (Post phase)
// and by the manager's session events in between; for a pack that is due but not running yet it
// shows the next look with the full lifetime, frozen until the session starts. Main thread only.
#include "framework/bases/AbstractHomeIcon.h"
#include "platform/engine/Object.h"

class KitButton;
class PurchaseBonusHomeIconDisplayer;
class PurchaseBonusManager;
class PurchaseBonusTimer;
enum class PurchaseBonusEndReason : int32_t;

class PurchaseBonusHomeIcon : public AbstractHomeIcon {
  public:
    static constexpr const char* MismatchTerm = "EVENT_MISMATCH_DATE_TIME";
    static constexpr float MismatchTooltipSeconds = 3.f;

    platform::Ref<KitButton> button;
    platform::Ref<PurchaseBonusHomeIconDisplayer> homeIconDisplayer;
    platform::Ref<PurchaseBonusTimer> timer;

    void InitHomeIcon() override;
    void OnShowHomeIcon(HomeStartPhase phase) override;
    void OnDestroy() override;

    void OnClick();
    void OnSessionEndAction(PurchaseBonusEndReason reason);
    void OnSessionStartAction() { Show(); }
    void OnPackageBought() { Hide(); }

  private:
    void Unsubscribe();

    platform::Ref<KitButton> hookedButton_;
    platform::Ref<PurchaseBonusManager> subscribedManager_;
};
