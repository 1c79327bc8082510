#pragma once
// The device's time zone. An interface with two implementations: a fixed offset (tests,
// and UTC) and the system zone read through the C library (honours TZ). The local zone
// that DateTime conversions use is process-wide: the system zone unless a test sets
// another with TimeZoneInfo::SetLocal. Reading and setting it is thread-safe.
#include <memory>
#include <string>

#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

namespace platform {

class TimeZoneInfo {
  public:
    virtual ~TimeZoneInfo() = default;

    virtual std::string Id() const = 0;
    // The standard (non-daylight) offset of the zone now.
    virtual TimeSpan BaseUtcOffset() const = 0;
    // The offset in force at an instant, given as UTC ticks within the DateTime range.
    virtual TimeSpan GetUtcOffsetFromUtc(int64_t utcTicks) const = 0;
    // The offset that applies to a local clock reading. A reading that occurs twice (clocks
    // set back) takes the standard offset; one that never occurs (clocks set forward) too.
    virtual TimeSpan GetUtcOffsetFromLocal(int64_t localTicks) const = 0;

    // By kind: Utc values as instants, Local and Unspecified as local clock readings.
    TimeSpan GetUtcOffset(DateTime value) const;
    // Conversions clamp to MinValue/MaxValue as the managed runtime does.
    DateTime ConvertTimeFromUtc(DateTime utc) const;  // kind Local when this is the local zone
    DateTime ConvertTimeToUtc(DateTime local) const;  // a Utc value is returned unchanged

    // The zone DateTime uses for Local values. Never null.
    static std::shared_ptr<const TimeZoneInfo> Local();
    static std::shared_ptr<const TimeZoneInfo> Utc();
    // Replaces the local zone; null restores the system zone.
    static void SetLocal(std::shared_ptr<const TimeZoneInfo> zone);
    // A zone with one offset all year: whole minutes within -14:00..+14:00, else
    // ArgumentOutOfRangeException. The id defaults to "UTC+07:00" style.
    static std::shared_ptr<const TimeZoneInfo> CreateFixed(TimeSpan offset, std::string id = {});
    // The zone of the C library (TZ, else /etc/localtime).
    static std::shared_ptr<const TimeZoneInfo> System();
    // Makes the system zone read TZ again (after a change of the environment), dropping the
    // offsets it kept from the rules before.
    static void ClearCachedData();
};

// Sets the local zone for a scope and restores the previous one after (tests).
class ScopedLocalTimeZone {
  public:
    explicit ScopedLocalTimeZone(std::shared_ptr<const TimeZoneInfo> zone);
    explicit ScopedLocalTimeZone(TimeSpan fixedOffset);
    ~ScopedLocalTimeZone();
    ScopedLocalTimeZone(const ScopedLocalTimeZone&) = delete;
    ScopedLocalTimeZone& operator=(const ScopedLocalTimeZone&) = delete;

  private:
    std::shared_ptr<const TimeZoneInfo> previous_;
};

}  // namespace platform
