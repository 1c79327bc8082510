#pragma once
// The anniversary one-plus-two deal's button on the home screen, with the session's countdown,
// opening the deal's popup. It is visible while the offer runs or waits as a last chance: decided at
// each home start (Post phase) and by the manager's events in between. A device clock set back
// opens nothing and explains why in a tooltip. Main thread only.
#include "framework/bases/AbstractHomeIcon.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}  // namespace platform

class KitButton;
class Anniversary1Plus2Manager;
class Anniversary1Plus2Timer;
enum class Anniversary1Plus2EndReason : int32_t;

class Anniversary1Plus2HomeIcon : public AbstractHomeIcon {
  public:
    static constexpr const char* MismatchTerm = "EVENT_MISMATCH_DATE_TIME";
    static constexpr float MismatchTooltipSeconds = 3.f;

    // ---- template data ----
    platform::Ref<KitButton> button;
    platform::Ref<Anniversary1Plus2Timer> timer;

    // The icon on the home screen's button object `iconObject` (it starts active so it wakes and
    // hooks into the home start; its first home start shows or hides it): the kit button and the
    // countdown below the picture.
    static Anniversary1Plus2HomeIcon* Build(platform::GameObject& iconObject);

    void InitHomeIcon() override;
    void OnShowHomeIcon(HomeStartPhase phase) override;
    void OnDestroy() override;

    // The manager exists, the deal is switched on, and its offer is on show or waits as a last chance.
    static bool ShouldShowIcon();
    void OnClick();

    // ---- manager events ----
    void OnSessionStart();
    void OnSessionEnd(Anniversary1Plus2EndReason reason);
    void OnRewardGranting() { OnShowHomeIcon(HomeStartPhase::Post); }
    void OnSessionFinalized() { Hide(); }

  private:
    void UpdateTimer();
    void Unsubscribe();

    // What was hooked, so a second home awake binds nothing twice and destruction removes it from
    // the same sources.
    platform::Ref<KitButton> hookedButton_;
    platform::Ref<Anniversary1Plus2Manager> subscribedManager_;
};
