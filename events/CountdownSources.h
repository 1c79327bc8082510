#pragma once
// Where the event countdowns read their time from and when an event is over for the player: the
// end times kept in the offer events' payloads (tried in a fixed row order, each tied to one event
// id) and the finished-by-reward rules of the events that end early once everything is claimed.
// The features that own those payloads and rules register them here at boot; the countdowns only
// ask by event id. Sources are read only at a refresh, never per tick.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/bases/Registry.h"

namespace platform {
class Component;
}

// Which of the two Black Friday end times a countdown shows.
enum class PayloadTimerType : int32_t { None = 0, Duration24Hour = 1, Duration48Hour = 2 };

namespace CountdownSources {

// The payload rows SimpleTimerEvent tries (the offer events up to the rotation packs).
inline constexpr int SimpleTimerRows = 13;
inline constexpr int AllRows = 17;

// One event's payload end: its row (a countdown that tries rows 1 … n skips the later ones) and
// the read, none when the source does not apply. widget is the countdown itself (the Swamp Quest
// row looks at its companion).
struct PayloadSource {
    int row = 0;
    std::function<std::optional<double>(PayloadTimerType, const platform::Component*)> read;
};
using FinishedByRewardRule = std::function<bool()>;

// Keyed by event id, kept in row order.
Registry<std::string, PayloadSource>& PayloadSources();
// Keyed by event id.
Registry<std::string, FinishedByRewardRule>& FinishedByRewardRules();

// The remaining seconds of the source of eventId among rows 1 … lastRow, or none when no source
// applies: none is registered for the id, its row lies past lastRow, or the source reads none.
std::optional<double> PayloadRemainSeconds(const std::string& eventId, PayloadTimerType payloadType,
                                           int lastRow, const platform::Component* widget);

// The event is over for this player although time remains (all stages claimed, final reward taken).
bool IsFinishedByReward(const std::string& eventId);

// Seconds from the device's UTC now to a stored end in unix seconds; computed on ticks, so a
// corrupt end far outside the calendar reads as a long or a long-past time instead of throwing.
double SecondsUntilUnix(int64_t endUnix);

// A payload end: none without a payload, or with an end of 0 where 0 means "no end".
template <class P>
std::optional<double> End(const std::shared_ptr<P>& payload, int64_t P::*field, bool zeroMeansNone) {
    if (!payload) return std::nullopt;
    const int64_t end = (*payload).*field;
    if (zeroMeansNone && end == 0) return std::nullopt;
    return SecondsUntilUnix(end);
}

}  // namespace CountdownSources
