#pragma once
// A calendar date and time of day: 100 ns ticks counted from 0001-01-01 00:00:00 in the
// proleptic Gregorian calendar, plus a kind (UTC, local or unspecified). Comparisons look
// at the ticks only. Local conversions go through TimeZoneInfo::Local(); Now() and UtcNow()
// read the device clock, so tests control both. Texts use the invariant culture.
#include <compare>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/time/TimeSpan.h"

namespace platform {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek {
    Sunday = 0,
    Monday = 1,
    Tuesday = 2,
    Wednesday = 3,
    Thursday = 4,
    Friday = 5,
    Saturday = 6
};

const char* DateTimeKindName(DateTimeKind kind);
const char* DayOfWeekName(DayOfWeek day);

// How parses treat white space and time zones; the managed runtime's flag values.
enum class DateTimeStyles : uint32_t {
    None = 0,
    AllowLeadingWhite = 1,
    AllowTrailingWhite = 2,
    AllowInnerWhite = 4,
    AllowWhiteSpaces = 7,
    NoCurrentDateDefault = 8,
    AdjustToUniversal = 16,
    AssumeLocal = 32,
    AssumeUniversal = 64,
    RoundtripKind = 128,
};
constexpr DateTimeStyles operator|(DateTimeStyles a, DateTimeStyles b) {
    return static_cast<DateTimeStyles>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr DateTimeStyles operator&(DateTimeStyles a, DateTimeStyles b) {
    return static_cast<DateTimeStyles>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasStyle(DateTimeStyles styles, DateTimeStyles flag) {
    return (styles & flag) != DateTimeStyles::None;
}

class DateTime {
  public:
    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Out-of-range ticks or components throw ArgumentOutOfRangeException.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int32_t year, int32_t month, int32_t day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
             int32_t millisecond, DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return DateTime(Raw{0}); }
    static constexpr DateTime MaxValue() { return DateTime(Raw{static_cast<uint64_t>(MaxTicks)}); }
    static constexpr DateTime UnixEpoch() {
        return DateTime(Raw{static_cast<uint64_t>(UnixEpochTicks) | kUtcFlag});
    }

    static DateTime UtcNow();  // the device wall clock, kind Utc
    static DateTime Now();     // the device wall clock in the local zone, kind Local
    static DateTime Today();   // Now().Date()

    constexpr int64_t Ticks() const { return static_cast<int64_t>(data_ & kTicksMask); }
    constexpr DateTimeKind Kind() const {
        return static_cast<DateTimeKind>(data_ >> 62 == 3 ? 2 : data_ >> 62);
    }
    int32_t Year() const;
    int32_t Month() const;
    int32_t Day() const;
    int32_t DayOfYear() const;
    constexpr int32_t Hour() const { return static_cast<int32_t>(Ticks() / TimeSpan::TicksPerHour % 24); }
    constexpr int32_t Minute() const { return static_cast<int32_t>(Ticks() / TimeSpan::TicksPerMinute % 60); }
    constexpr int32_t Second() const { return static_cast<int32_t>(Ticks() / TimeSpan::TicksPerSecond % 60); }
    constexpr int32_t Millisecond() const {
        return static_cast<int32_t>(Ticks() / TimeSpan::TicksPerMillisecond % 1000);
    }
    constexpr platform::DayOfWeek DayOfWeek() const {
        return static_cast<platform::DayOfWeek>((Ticks() / TimeSpan::TicksPerDay + 1) % 7);
    }
    constexpr DateTime Date() const {
        return DateTime(Raw{static_cast<uint64_t>(Ticks() - Ticks() % TimeSpan::TicksPerDay) | KindBits()});
    }
    constexpr TimeSpan TimeOfDay() const { return TimeSpan(Ticks() % TimeSpan::TicksPerDay); }

    // Arithmetic keeps the kind. A result outside MinValue..MaxValue throws
    // ArgumentOutOfRangeException. Fractional amounts round to the nearest millisecond.
    DateTime Add(TimeSpan value) const { return AddTicks(value.Ticks()); }
    DateTime AddTicks(int64_t value) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // By the calendar: the day is clamped to the last day of the target month.
    DateTime AddMonths(int32_t months) const;
    DateTime AddYears(int32_t years) const;
    TimeSpan Subtract(DateTime other) const { return TimeSpan(Ticks() - other.Ticks()); }
    DateTime Subtract(TimeSpan value) const;

    DateTime operator+(TimeSpan value) const { return Add(value); }
    DateTime operator-(TimeSpan value) const { return Subtract(value); }
    TimeSpan operator-(DateTime other) const { return Subtract(other); }
    DateTime& operator+=(TimeSpan value) { return *this = Add(value); }
    DateTime& operator-=(TimeSpan value) { return *this = Subtract(value); }
    constexpr bool operator==(const DateTime& other) const { return Ticks() == other.Ticks(); }
    constexpr std::strong_ordering operator<=>(const DateTime& other) const {
        return Ticks() <=> other.Ticks();
    }
    constexpr int CompareTo(DateTime other) const {
        return Ticks() < other.Ticks() ? -1 : Ticks() > other.Ticks();
    }
    static constexpr int Compare(DateTime a, DateTime b) { return a.CompareTo(b); }

    // Utc stays; Local and Unspecified are read as local time. Clamped to the range.
    DateTime ToUniversalTime() const;
    // Local stays; Utc and Unspecified are read as UTC. Clamped to the range.
    DateTime ToLocalTime() const;
    static constexpr DateTime SpecifyKind(DateTime value, DateTimeKind kind) {
        return DateTime(Raw{static_cast<uint64_t>(value.Ticks()) | (static_cast<uint64_t>(kind) << 62)});
    }

    static bool IsLeapYear(int32_t year);                     // year outside 1..9999 throws
    static int32_t DaysInMonth(int32_t year, int32_t month);  // bad month or year throws

    // The 64-bit packed form: ticks with the kind in the top two bits; a local value is
    // stored as its UTC ticks so it reads back as the same instant in any zone.
    int64_t ToBinary() const;
    static DateTime FromBinary(int64_t data);  // bad data throws ArgumentException

    // Unix time of the instant (Local and Unspecified read as local time), floored.
    int64_t ToUnixTimeSeconds() const;
    int64_t ToUnixTimeMilliseconds() const;
    static DateTime FromUnixTimeSeconds(int64_t seconds);  // kind Utc; out of range throws
    static DateTime FromUnixTimeMilliseconds(int64_t milliseconds);

    // Default text: "G", that is "MM/dd/yyyy HH:mm:ss". Standard formats d D f F g G m M o O
    // r R s t T u U y Y and custom formats (d..dddd, M..MMMM, y..yyyyy, h hh H HH m mm s ss,
    // f..fffffff, F..FFFFFFF, t tt, z zz zzz, K, g, quoted literals, \ escapes).
    // "z" shows the local offset of the reading (zero for Utc), but the offset in force now
    // for a value on the first day in a format that writes no date: that is a time of day.
    // A bad format throws FormatException.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;

    // A lenient parse of the common invariant and ISO 8601 shapes.
    static DateTime Parse(std::string_view text, DateTimeStyles styles = DateTimeStyles::None);
    static bool TryParse(std::string_view text, DateTime& result,
                         DateTimeStyles styles = DateTimeStyles::None);
    // The "o" text with RoundtripKind: "Z" gives Utc, an offset gives Local (converted to
    // the current zone), no suffix gives Unspecified.
    static DateTime ParseRoundTrip(std::string_view text);
    static bool TryParseRoundTrip(std::string_view text, DateTime& result);
    // Exact parses: the text must match the format (or one of the formats) entirely. The
    // kind follows the styles: "o" gives Utc for a "Z" text only with RoundtripKind (else the
    // value is converted to local time); the "Z" of "u" and the "GMT" of "r" are literal text
    // here (the reading as written), a zone only for DateTimeOffset.
    static DateTime ParseExact(std::string_view text, std::string_view format,
                               DateTimeStyles styles = DateTimeStyles::None);
    static DateTime ParseExact(std::string_view text, std::initializer_list<std::string_view> formats,
                               DateTimeStyles styles = DateTimeStyles::None);
    static bool TryParseExact(std::string_view text, std::string_view format, DateTimeStyles styles,
                              DateTime& result);
    static bool TryParseExact(std::string_view text, std::initializer_list<std::string_view> formats,
                              DateTimeStyles styles, DateTime& result);

  private:
    static constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFULL;
    static constexpr uint64_t kUtcFlag = 0x4000'0000'0000'0000ULL;
    struct Raw {
        uint64_t data;
    };
    constexpr explicit DateTime(Raw raw) : data_(raw.data) {}
    constexpr uint64_t KindBits() const { return data_ & ~kTicksMask; }

    uint64_t data_ = 0;
};

}  // namespace platform

template <>
struct std::hash<platform::DateTime> {
    size_t operator()(const platform::DateTime& value) const noexcept {
        return std::hash<int64_t>()(value.Ticks());
    }
};
