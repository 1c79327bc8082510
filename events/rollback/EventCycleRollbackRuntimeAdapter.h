#pragma once
// The rollback coordinator's runtime over the real event stores: the event index (through
// EventService), the payload text under "event_" + id in the device store, and the cycle manager.
// Identities are UTC ticks; the index hands windows out as local date-times, so an identity is
// accepted for writing only when its local form exists. Every write is read back. No state.
// Main thread only.
#include <memory>
#include <string>

#include "events/rollback/IEventCycleRollbackRuntime.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeZoneInfo.h"

class EventCycleRollbackRuntimeAdapter : public IEventCycleRollbackRuntime {
  public:
    bool TryGetCurrentWindow(const std::string& eventId, EventCycleRollbackCycleIdentity& identity) override;
    bool TryReadRawPayload(const std::string& eventId, std::string& payloadJson) override;
    bool TryGetTargetWindow(const std::string& eventId, platform::DateTime resolvedNow,
                            EventCycleRollbackCycleIdentity& identity) override;
    void SetWindow(const std::string& eventId, const EventCycleRollbackCycleIdentity& identity) override;
    void WriteRawPayload(const std::string& eventId, const std::string& payloadJson) override;
    void ResetPayload(const std::string& eventId) override;
    void ResetPayloadCache(const std::string& eventId) override;
    void SavePrefs() override;
    void MarkCycleJustStarted(const std::string& eventId) override;

    // "event_" + id.
    static std::string PayloadKey(const std::string& eventId);
    // A UTC value's own ticks; any other kind read as local time and converted first.
    static int64_t ToUtcTicks(platform::DateTime value);
    // The identity of a stored or configured window; false and all-zero when not valid.
    static bool TryCreateIdentity(platform::DateTime start, platform::DateTime end, int32_t scheduleVersion,
                                  EventCycleRollbackCycleIdentity& identity);
    // The UTC date-time of the ticks, when ticks plus the zone's offset at that instant still lie
    // in the date range (so the index can hand it back as local time). Null zone throws
    // ArgumentNullException ("localTimeZone").
    static bool TryCreateStorageDateTime(int64_t utcTicks, const std::shared_ptr<const platform::TimeZoneInfo>& localTimeZone,
                                         platform::DateTime& storage);

  private:
    static void RequireEventId(const std::string& eventId);
};
