#pragma once
// The saved event index: for every timed event the player touched, whether they joined it and
// which cycle window is current for them. One JSON record under "event_cycles", read lazily,
// kept in memory, written whole after every change. Windows cross this interface as local
// date-times and are stored as UTC ticks, so a change of the device zone moves the local
// reading, not the instant. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "platform/time/DateTime.h"

struct EventCycleUserState {
    std::string eventId;
    bool joined = false;
    // UTC ticks; a window exists only when both are non-zero. The end is exclusive.
    int64_t currentCycleStartTicks = 0;
    int64_t currentCycleEndTicks = 0;
    // The configuration's schedule version when the window was written; 0 when none.
    int32_t activeScheduleVersion = 0;
    // UTC ticks of the join; 0 when the entry came from a window write or a lookup.
    int64_t firstJoinTicks = 0;

    bool operator==(const EventCycleUserState&) const = default;
};
PLATFORM_RECORD(EventCycleUserState, eventId, joined, currentCycleStartTicks, currentCycleEndTicks,
                activeScheduleVersion, firstJoinTicks)

struct EventIndexData {
    // One entry per id ever touched, in the order they were first touched.
    std::vector<EventCycleUserState> eventCycles;
};
PLATFORM_RECORD(EventIndexData, eventCycles)

class EventIndexStorage {
  public:
    static constexpr const char* Key = "event_cycles";
    // Unreadable index texts are moved to this prefix + Unix seconds, never overwritten.
    static constexpr const char* CorruptKeyPrefix = "event_cycles_corrupt_";

    static bool HasJoined(const std::string& eventId);
    // Marks the id joined with the current UTC time as its join time; writes nothing when it
    // already was.
    static void EnsureJoined(const std::string& eventId);
    // The stored window in device-local time. An id without an entry gets an empty, unjoined
    // entry (saved) and answers false with zero date-times and version 0.
    static bool TryGetCycleWindow(const std::string& eventId, platform::DateTime& startLocal,
                                  platform::DateTime& endLocal, int32_t& activeVersion);
    // Stores the window as UTC ticks (a UTC value keeps its ticks, any other kind is read as
    // local time). Refuses end <= start with a logged error and writes nothing.
    static void SetCycleWindow(const std::string& eventId, platform::DateTime start, platform::DateTime end,
                               int32_t version);
    // Deletes the id's entry and saves; false (nothing written) when there was none.
    static bool Remove(const std::string& eventId);
    // Rereads the record from the device store (after a cloud restore, after a write that must
    // be read back). Writes nothing.
    static void Load();
    // Writes the in-memory record, touches the local save clock and flushes the store.
    static void SaveNow();

    // A copy of the in-memory record (read first when needed); for tools and tests.
    static EventIndexData Snapshot();
    // Drops the in-memory record so the next call reads the store again. Runs by itself when an
    // engine shuts down (the record belongs to that engine's store); tests may call it too.
    static void Forget();

  private:
    static EventIndexData& Data();
    static EventCycleUserState GetOrCreate(const std::string& eventId);
    static int64_t ToUtcTicks(platform::DateTime value);
    static platform::DateTime UtcTicksToLocal(int64_t ticks);
};
