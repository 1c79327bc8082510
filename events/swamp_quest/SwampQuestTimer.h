#pragma once
// The Swamp Quest side of an event countdown: a companion component beside a countdown widget that
// may pin an end of its own (overrideEnd) or name which of the quest's ends it shows (target), and
// records the end it last answered. The quest events register their clock and ends under their
// event id; the race itself comes with the Swamp Quest event, and until one registers, no
// countdown finds a quest and the quest's source never applies.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/time/DateTime.h"

class CountdownClock;

// What a live quest event answers a countdown: its ends by target and its own clock.
class ISwampQuestTimeSource {
  public:
    virtual ~ISwampQuestTimeSource() = default;
    virtual std::optional<platform::DateTime> EndFor(int32_t target) const = 0;
    virtual platform::DateTime Now() const = 0;
};

class SwampQuestTimer : public platform::Behaviour {
  public:
    // An end pinned by the screen that owns the widget; none: the quest's end for target.
    std::optional<platform::DateTime> overrideEnd;
    int32_t target = 0;
    // The end last answered for this widget.
    std::optional<platform::DateTime> recordedEnd;

    // False when the widget is absent or no quest is registered under its event id, or the quest
    // has no end for it; else the seconds from the quest's now to that end.
    static bool TryGetRemainingSeconds(const platform::Component* widget, const std::string& eventId,
                                       double& seconds);

    // A quest event registers itself while it lives (the caller keeps it alive); none removes it.
    static void Register(const std::string& eventId, const ISwampQuestTimeSource* source);
    static void ResetForTests() { sources_.clear(); }

  private:
    static inline std::map<std::string, const ISwampQuestTimeSource*> sources_;
};
