#pragma once
// A time override for the win streak that only an editor build could switch on. The game has no
// such build, so every answer here is "off": the event framework keeps its own clock for
// "win_streak" and runs its rollback processing for every event.
//
// Not consulted yet: the event framework (a lower layer) offers no hook through which a feature
// could supply a clock override or skip its rollback processing, and with every answer "off" such
// a hook would change nothing.
#include <string>

#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"

class WinStreakEditorClock {
  public:
    static bool IsEnabled() { return false; }
    // Whether the framework should leave the event's rollback processing to the editor clock.
    static bool IsEnabledFor(const std::string& /*eventId*/) { return false; }
    // The override's now; false with the zero value.
    static bool TryGetNow(bool useUtcTime, platform::DateTime& now);
    static bool TryGetNow(platform::DateTimeOffset& now);
};
