#pragma once
// The Swamp Quest side of an event countdown: a companion component beside a countdown widget
// (TimerEvent with the event id "swamp_quest", counting by payload time) that names which of the
// quest's ends the widget counts to (target), may pin an end of its own (overrideEnd), and
// records the end it last answered. The quest events register themselves under their event id;
// until one registers, no countdown finds a quest and the quest's source never applies.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/time/DateTime.h"

class SwampQuestEvent;
class TimerEvent;

// What a live quest event answers a countdown: its ends by target and its own clock.
class ISwampQuestTimeSource {
  public:
    virtual ~ISwampQuestTimeSource() = default;
    virtual std::optional<platform::DateTime> EndFor(int32_t target) const = 0;
    virtual platform::DateTime Now() const = 0;
};

class SwampQuestTimer : public platform::Behaviour {
  public:
    enum class Target : int32_t { Run = 0, StartWindowEnd = 1, NextStart = 2, RunEnd = 3 };

    // An end pinned by the screen that owns the widget; none: the quest's end for target.
    std::optional<platform::DateTime> overrideEnd;
    int32_t target = 0;
    // The end last answered or drawn for this widget.
    std::optional<platform::DateTime> recordedEnd;

    // The event's end for a target; none without an event or when the target has no end now.
    static std::optional<platform::DateTime> GetEnd(SwampQuestEvent* swampEvent, Target target);

    // False when the widget is absent or no quest is registered under its event id, or the quest
    // has no end for it; else the seconds from the quest's now to that end (negative once past).
    static bool TryGetRemainingSeconds(const platform::Component* widget, const std::string& eventId,
                                       double& seconds);

    // Re-reads the end (override, else the target's); when it changed, the widget redraws at once
    // and, while active and enabled, restarts its tick.
    void Resync();
    void SetOverrideEnd(std::optional<platform::DateTime> end);
    // The countdown widget on the same object, looked up once.
    TimerEvent* Timer();

    // A quest event registers itself while it lives (the caller keeps it alive); none removes it.
    static void Register(const std::string& eventId, const ISwampQuestTimeSource* source);
    static void ResetForTests() { sources_.clear(); }

  private:
    // A handle, not a pointer: the widget may go before its companion.
    platform::Ref<TimerEvent> _timer;
    bool _timerLooked = false;
    static inline std::map<std::string, const ISwampQuestTimeSource*> sources_;
};
