#pragma once
// What the rollback coordinator may do to one event's stored state: read and write its cycle
// window and payload text and raise its just-started flag. Every operation but SavePrefs rejects
// a blank event id with ArgumentException "Event ID cannot be null, empty, or whitespace."
// ("eventId"). Writes are verified by reading back; a write that did not take throws.
#include <string>

#include "events/rollback/EventCycleRollbackTypes.h"
#include "platform/time/DateTime.h"

class IEventCycleRollbackRuntime {
  public:
    virtual ~IEventCycleRollbackRuntime() = default;
    // The stored window; false and the all-zero identity when none or not valid.
    virtual bool TryGetCurrentWindow(const std::string& eventId,
                                     EventCycleRollbackCycleIdentity& identity) = 0;
    // The text under the payload key; false with an empty text when absent or empty.
    virtual bool TryReadRawPayload(const std::string& eventId, std::string& payloadJson) = 0;
    // The configured window holding resolvedNow (in the schedule's frame); false and all-zero when none.
    virtual bool TryGetTargetWindow(const std::string& eventId, platform::DateTime resolvedNow,
                                    EventCycleRollbackCycleIdentity& identity) = 0;
    virtual void SetWindow(const std::string& eventId, const EventCycleRollbackCycleIdentity& identity) = 0;
    virtual void WriteRawPayload(const std::string& eventId, const std::string& payloadJson) = 0;
    virtual void ResetPayload(const std::string& eventId) = 0;
    // Drops the cached payload object so the next read parses the stored text.
    virtual void ResetPayloadCache(const std::string& eventId) = 0;
    // Flushes the device store.
    virtual void SavePrefs() = 0;
    virtual void MarkCycleJustStarted(const std::string& eventId) = 0;
};
