#pragma once
// An instant with the UTC offset it is shown in: a clock reading plus an offset of whole
// minutes within +/-14:00. Comparisons and equality look at the instant (UTC ticks).
#include <compare>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

namespace platform {

class DateTimeOffset {
  public:
    constexpr DateTimeOffset() = default;  // 0001-01-01 00:00:00 +00:00
    // Utc values take offset 0; Local and Unspecified values the local zone's offset.
    // Implicit, as the managed conversion. A UTC instant outside the DateTime range throws
    // ArgumentOutOfRangeException (MinValue in a zone east of UTC does).
    DateTimeOffset(platform::DateTime dateTime);  // NOLINT(google-explicit-constructor)
    // A Utc value needs offset 0, a Local value its zone's offset (else ArgumentException).
    DateTimeOffset(platform::DateTime dateTime, TimeSpan offset);
    DateTimeOffset(int64_t clockTicks, TimeSpan offset);
    DateTimeOffset(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   TimeSpan offset);
    DateTimeOffset(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   int32_t millisecond, TimeSpan offset);

    static DateTimeOffset Now();     // device clock with the local offset
    static DateTimeOffset UtcNow();  // device clock at offset 0
    static DateTimeOffset MinValue() { return DateTimeOffset(); }
    static DateTimeOffset MaxValue();
    static DateTimeOffset UnixEpoch();
    // Out-of-range values throw ArgumentOutOfRangeException.
    static DateTimeOffset FromUnixTimeSeconds(int64_t seconds);
    static DateTimeOffset FromUnixTimeMilliseconds(int64_t milliseconds);
    // Floored toward the past for instants before 1970.
    int64_t ToUnixTimeSeconds() const;
    int64_t ToUnixTimeMilliseconds() const;

    platform::DateTime DateTime() const { return platform::DateTime(Ticks()); }  // the clock reading
    platform::DateTime UtcDateTime() const { return platform::DateTime(utcTicks_, DateTimeKind::Utc); }
    platform::DateTime LocalDateTime() const { return UtcDateTime().ToLocalTime(); }
    TimeSpan Offset() const { return TimeSpan(offsetMinutes_ * TimeSpan::TicksPerMinute); }
    int64_t Ticks() const { return utcTicks_ + offsetMinutes_ * TimeSpan::TicksPerMinute; }
    int64_t UtcTicks() const { return utcTicks_; }
    int32_t Year() const { return DateTime().Year(); }
    int32_t Month() const { return DateTime().Month(); }
    int32_t Day() const { return DateTime().Day(); }
    int32_t DayOfYear() const { return DateTime().DayOfYear(); }
    int32_t Hour() const { return DateTime().Hour(); }
    int32_t Minute() const { return DateTime().Minute(); }
    int32_t Second() const { return DateTime().Second(); }
    int32_t Millisecond() const { return DateTime().Millisecond(); }
    platform::DayOfWeek DayOfWeek() const { return DateTime().DayOfWeek(); }
    platform::DateTime Date() const { return DateTime().Date(); }
    TimeSpan TimeOfDay() const { return DateTime().TimeOfDay(); }

    // Arithmetic on the clock reading, keeping the offset; out of range throws
    // ArgumentOutOfRangeException.
    DateTimeOffset Add(TimeSpan value) const;
    DateTimeOffset AddTicks(int64_t value) const;
    DateTimeOffset AddMilliseconds(double value) const;
    DateTimeOffset AddSeconds(double value) const;
    DateTimeOffset AddMinutes(double value) const;
    DateTimeOffset AddHours(double value) const;
    DateTimeOffset AddDays(double value) const;
    DateTimeOffset AddMonths(int32_t months) const;
    DateTimeOffset AddYears(int32_t years) const;
    TimeSpan Subtract(const DateTimeOffset& other) const { return TimeSpan(utcTicks_ - other.utcTicks_); }
    DateTimeOffset Subtract(TimeSpan value) const;

    DateTimeOffset operator+(TimeSpan value) const { return Add(value); }
    DateTimeOffset operator-(TimeSpan value) const { return Subtract(value); }
    TimeSpan operator-(const DateTimeOffset& other) const { return Subtract(other); }
    bool operator==(const DateTimeOffset& other) const { return utcTicks_ == other.utcTicks_; }
    std::strong_ordering operator<=>(const DateTimeOffset& other) const {
        return utcTicks_ <=> other.utcTicks_;
    }
    int CompareTo(const DateTimeOffset& other) const {
        return utcTicks_ < other.utcTicks_ ? -1 : utcTicks_ > other.utcTicks_;
    }
    // Same instant and same offset.
    bool EqualsExact(const DateTimeOffset& other) const {
        return utcTicks_ == other.utcTicks_ && offsetMinutes_ == other.offsetMinutes_;
    }

    DateTimeOffset ToOffset(TimeSpan offset) const;
    DateTimeOffset ToUniversalTime() const { return ToOffset(TimeSpan()); }
    // A local reading past MaxValue (or before MinValue) is clamped to it with the local
    // offset kept, instead of throwing.
    DateTimeOffset ToLocalTime() const;

    // Default text "MM/dd/yyyy HH:mm:ss zzz"; "o" gives "yyyy-MM-ddTHH:mm:ss.fffffff+hh:mm";
    // "r" and "u" show the UTC instant; other formats as DateTime, with "z" and "K" showing
    // this offset.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;

    // A text without an offset takes the local one (AssumeUniversal: zero);
    // AdjustToUniversal gives offset zero. Failures throw FormatException.
    static DateTimeOffset Parse(std::string_view text, DateTimeStyles styles = DateTimeStyles::None);
    static bool TryParse(std::string_view text, DateTimeOffset& result,
                         DateTimeStyles styles = DateTimeStyles::None);
    static DateTimeOffset ParseExact(std::string_view text, std::string_view format,
                                     DateTimeStyles styles = DateTimeStyles::None);
    static DateTimeOffset ParseExact(std::string_view text, std::initializer_list<std::string_view> formats,
                                     DateTimeStyles styles = DateTimeStyles::None);
    static bool TryParseExact(std::string_view text, std::string_view format, DateTimeStyles styles,
                              DateTimeOffset& result);
    static bool TryParseExact(std::string_view text, std::initializer_list<std::string_view> formats,
                              DateTimeStyles styles, DateTimeOffset& result);

  private:
    int64_t utcTicks_ = 0;
    int32_t offsetMinutes_ = 0;
};

}  // namespace platform
