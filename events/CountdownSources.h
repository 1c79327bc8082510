#pragma once
// Where the event countdowns read their time from and when an event is over for the player: the
// end times kept in the offer events' payloads (tried in a fixed order, each tied to one event id)
// and the finished-by-reward rules of the events that end early once everything is claimed.
// Sources are read only at a refresh, never per tick.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class Component;
}

// Which of the two Black Friday end times a countdown shows.
enum class PayloadTimerType : int32_t { None = 0, Duration24Hour = 1, Duration48Hour = 2 };

namespace CountdownSources {

// The payload rows SimpleTimerEvent tries (the offer events up to the rotation packs).
inline constexpr int SimpleTimerRows = 13;
inline constexpr int AllRows = 17;

// The remaining seconds of the source of eventId among rows 1 … lastRow, or none when no source
// applies: the payload is missing, the row belongs to another id, or a stored end of 0 means "no
// end" for that row. widget is the countdown itself (the Swamp Quest row looks at its companion).
std::optional<double> PayloadRemainSeconds(const std::string& eventId, PayloadTimerType payloadType, int lastRow,
                                           const platform::Component* widget);

// The event is over for this player although time remains (all stages claimed, final reward taken).
bool IsFinishedByReward(const std::string& eventId);

}  // namespace CountdownSources
