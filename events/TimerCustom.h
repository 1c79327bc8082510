#pragma once
// A countdown to an end time that code sets (SetEndTime), on the device's UTC clock: the time left
// is read once at each apply (enable, focus, SetEndTime, ForceRefreshImmediate) and then counted
// down on the real-time clock, so a frame hitch, a paused game or a moved device clock never skews
// it until the next apply. Before SetEndTime the end is the minimum date: finished at once. The
// text reads in the default timer format, and at the end "Finished" (the localized
// "TOKEN_TIMER_FINISHED") while onFinishedTime is raised (once, when canResetCallback is set) and
// the clock icon stops.
#include "events/CountdownClock.h"
#include "platform/time/DateTime.h"

class TimerCustom : public CountdownClock {
  public:
    // Stores the end; applied at once when the widget is active in the scene, else on enable.
    void SetEndTime(platform::DateTime endUtc);
    // Applies the stored end again.
    void ForceRefreshImmediate();

    platform::DateTime EndTime() const { return _endTime; }

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;

  private:
    void ApplySnapshot();

    platform::DateTime _endTime = platform::DateTime::MinValue();
};
