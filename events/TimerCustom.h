#pragma once
// A countdown to an end time that code sets (SetEndTime), on the device's UTC clock: the time left
// is read once at each apply and then counted down on the real-time clock, so a frame hitch or a
// paused game never skews it. The text reads in the default timer format, and at the end "Finished"
// (the localized "TOKEN_TIMER_FINISHED") while onFinishedTime is raised once (and dropped when
// canResetCallback is set). Lacks: the clock animation and its alignment, which come with the
// timer art of the event framework.
#include <cstdint>

#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/time/DateTime.h"

namespace platform {
class Text;
}

class TimerCustom : public platform::Behaviour {
  public:
    static constexpr const char* FinishedTerm = "TOKEN_TIMER_FINISHED";
    static constexpr float TickSeconds = 0.2f;

    platform::Event<> onFinishedTime;
    bool canResetCallback = true;
    platform::Ref<platform::Text> txt;

    // Stores the end; applied at once when the widget is active in the scene, else on enable.
    void SetEndTime(platform::DateTime endUtc);
    // Applies the stored end again.
    void ForceRefreshImmediate();
    // Restarts the tick routine (while active and enabled).
    void PlayAgainCoUITick();

    platform::DateTime EndTime() const { return _endTime; }
    bool IsFinished() const { return finished; }

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;

  private:
    void ApplySnapshot();
    void Finish();
    void WriteText();
    platform::Routine CoUITick();

    platform::DateTime _endTime = platform::DateTime::MinValue();
    platform::RoutineHandle uiTick;
    int64_t remainSec = 0;
    bool finished = false;
    bool hasSnapshot = false;
    double baseRemainSec = 0;
    double baseRealtime = 0;
};
