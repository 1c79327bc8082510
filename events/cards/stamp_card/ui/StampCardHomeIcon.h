#pragma once
// The stamp card's button on the home screen: shown while a cycle is open, with the card's stamps
// ("2/4") and its countdown. A tap opens the card (a queued presentation wins over a manual one),
// except while the home popup flow runs or waits to run, and never twice at once.
//
// The component sits on an object that stays active (the home screen's right column); content is
// what shows and hides. A widget without content hides its own object, which also ends its
// subscriptions until the screen enables it again.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class StampCardManager;
class StampCardTimerText;
namespace platform {
class Button;
class Text;
}  // namespace platform

class StampCardHomeIcon : public platform::Behaviour {
  public:
    static constexpr const char* ButtonName = "BtnStampCard";

    platform::Ref<platform::GameObject> content;
    platform::Ref<platform::Button> openButton;
    platform::Ref<platform::Text> badgeText;
    platform::Ref<StampCardTimerText> timer;

    void OnEnable() override;
    void OnDisable() override;

    void Refresh();
    void OnClick();

    bool IsOpening() const { return static_cast<bool>(_openFlow) && _openFlow.IsRunning(); }

  private:
    platform::Routine OpenRoutine();
    platform::GameObject& Content();

    platform::RoutineHandle _openFlow;
    platform::Ref<StampCardManager> subscribed_;
};
