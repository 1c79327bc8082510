#pragma once
// The Thanksgiving button's badge on the home screen: it shows while a mission of the current
// stage is claimable, or every stage is finished with the final reward unclaimed, and follows
// every change of the event (GameConst::OnChangeThanksGiving) while the button is enabled.
#include "framework/events/GameConst.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class TimerEvent;
namespace platform {
class GameObject;
}  // namespace platform

class ThanksGivingButton : public platform::Behaviour {
  public:
    platform::Ref<platform::GameObject> thanksGivingNotiIcon;
    platform::Ref<TimerEvent> timerEvent;

    // Nothing without a record; the countdown redrawn once the final reward is claimed.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnChangeThanksGiving(ChangeThanksGivingArgs) { Refresh(); }
    bool listening_ = false;
};
