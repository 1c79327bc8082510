#pragma once
// The pick-your-poison pack's button on the home screen, with the packs left and the offer's
// countdown. It shows only while the pack is on sale and the cycle's first automatic popup has
// been shown (NightmareIapService::IsLeaderboardBannerAvailableNow), so a new sale cycle is
// announced by the popup before the icon appears. It refreshes at each home start (Post phase),
// after a granted purchase, when the popup hides and when the Nightmare server's state arrives;
// the countdown ticks once a second of unscaled time while the icon shows. Main thread only.
#include "framework/bases/AbstractHomeIcon.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

class KitButton;

class NightmareIapHomeIcon : public AbstractHomeIcon {
  public:
    static constexpr float TickInterval = 1.f;
    static constexpr const char* MismatchTerm = "EVENT_MISMATCH_DATE_TIME";
    static constexpr float MismatchTooltipSeconds = 3.f;

    // Builds the icon's button, texts and component on a home button object; the home screen's
    // template places that object.
    static NightmareIapHomeIcon* BuildOn(platform::GameObject& object);

    platform::Ref<KitButton> button;
    platform::Ref<platform::Text> txtTimer;
    platform::Ref<platform::Text> txtPacksLeft;

    void InitHomeIcon() override;
    void OnShowHomeIcon(HomeStartPhase phase) override;
    void OnDestroy() override;
    void Update() override;

    // Shown with the packs left and the time left while the icon may show, hidden otherwise.
    void Refresh();
    // The one-second tick: time left shows; no time left refreshes (and so hides) the icon.
    void UpdateTimer();
    void OnClick();

    bool IsStateHooked() const { return _stateHooked; }

  private:
    bool _buttonHooked = false;
    bool _stateHooked = false;
    float _nextTick = 0.f;
    // Refresh runs UpdateTimer, which may ask for a Refresh: one level deep at most.
    bool refreshing_ = false;
    platform::Ref<KitButton> hookedButton_;
};
