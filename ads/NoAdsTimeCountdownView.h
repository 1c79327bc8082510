#pragma once
// The countdown of timed no-ads shown on screens: hidden without running time or with the
// permanent no-ads owned; else the time left, "26:05:09" from one hour up (hours not wrapped at
// 24), "09:05" below. It re-renders every real second while shown, on every change of the timed
// no-ads state, and when trusted time arrives (the remaining time may jump then). It follows the
// trusted-time service once one runs (from its next refresh): being shown never starts one.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Text;
}
class TrustTimeProvider;
struct NoAdsTimeChangedArgs;

class NoAdsTimeCountdownView : public platform::Behaviour {
  public:
    platform::Ref<platform::GameObject> content;
    platform::Ref<platform::Text> countdown;
    platform::RoutineHandle refresh;
    platform::Ref<TrustTimeProvider> clock;

    // Stops the refresh routine; starts it again when Render shows the countdown.
    void Refresh();
    // Shows or hides content and sets the text; answers whether the countdown shows.
    bool Render();
    bool IsRefreshing() const { return refresh.IsRunning(); }

    // The text for a remaining time (negative reads as 0).
    static std::string Format(int64_t remainingSeconds);

    void OnEnable() override;
    void OnDisable() override;

  private:
    platform::Routine RefreshVisible();
    void OnNoAdsTimeChanged(NoAdsTimeChangedArgs args);
    void OnTrustedTime();
    void FollowClock();
    bool listening_ = false;
};
