/*
 * Converts calendar fields, clock readings, Unix times, packed words and text to and from one
 * 64-bit word, with ticks in the low 62 bits and the kind in the top two. Public constructors
 * validate before packing, while arithmetic checks its own range and writes the raw word with the
 * old kind bits. Zone conversions ask TimeZoneInfo::Local() for an offset, by local reading or by
 * UTC ticks depending on the direction. Parsing takes two steps: a detail parser fills
 * ParsedFields, then ResolveDateTime makes the value. The throwing parses wrap the Try forms.
 */
#include "platform/time/DateTime.h"

#include <cmath>

#include "platform/engine/Exceptions.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/time/detail/Calendar.h"
#include "platform/time/detail/DateTimeText.h"

namespace platform {

namespace {

constexpr const char* kUnrepresentable =
    "The added or subtracted value results in an un-representable DateTime. (Parameter 'value')";
// An exclusive bound as long as the whole range, so no valid step is larger. Times 10,000 ticks
// per millisecond it still fits in int64_t.
constexpr int64_t kMaxMillis = 3'652'059LL * 86'400'000LL;  // days to year 10000 in milliseconds
constexpr int64_t kTicksCeiling = 0x4000'0000'0000'0000LL;
// The top bit alone marks a local value: kinds 2 and 3 both have it set, and Kind() reads both as
// Local.
constexpr uint64_t kLocalMask = 0x8000'0000'0000'0000ULL;
// clang counts a constant read only in folded expressions as unused.
[[maybe_unused]] constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFULL;

int64_t DateTicks(int32_t year, int32_t month, int32_t day) {
    if (!detail::ValidDate(year, month, day)) {
        throw ArgumentOutOfRangeException(
            "Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    return detail::DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay;
}

// Hour 24 and second 60 are refused, so the result stays below one day and adding it to DateTicks
// cannot change the date.
int64_t TimeTicks(int32_t hour, int32_t minute, int32_t second) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        throw ArgumentOutOfRangeException(
            "Hour, Minute, and Second parameters describe an un-representable DateTime.");
    }
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
           second * TimeSpan::TicksPerSecond;
}

// Guards the packing in the constructor: a cast value of 4 would lose its only set bit in the
// shift by 62 and read back as Unspecified.
void CheckKind(DateTimeKind kind) {
    if (kind != DateTimeKind::Unspecified && kind != DateTimeKind::Utc && kind != DateTimeKind::Local) {
        throw ArgumentException("Invalid DateTimeKind value. (Parameter 'kind')");
    }
}

int64_t ClampTicks(int64_t ticks) {
    if (ticks < DateTime::MinTicks) return DateTime::MinTicks;
    if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
    return ticks;
}

// C++ division truncates toward zero, so one is taken off when there is a remainder and the signs
// differ: -7 by 2 gives -3 - 1 = -4.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

[[noreturn]] void NotADateTime(std::string_view text) {
    throw FormatException("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
}

}  // namespace

const char* DateTimeKindName(DateTimeKind kind) {
    switch (kind) {
        case DateTimeKind::Unspecified:
            return "Unspecified";
        case DateTimeKind::Utc:
            return "Utc";
        case DateTimeKind::Local:
            return "Local";
    }
    return "Unspecified";
}

const char* DayOfWeekName(DayOfWeek day) {
    static constexpr const char* names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    int index = static_cast<int>(day);
    return index >= 0 && index < 7 ? names[index] : "Sunday";
}

DateTime::DateTime(int64_t ticks, DateTimeKind kind) {
    if (ticks < MinTicks || ticks > MaxTicks) {
        throw ArgumentOutOfRangeException(
            "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks. (Parameter 'ticks')");
    }
    CheckKind(kind);
    // MaxTicks is below 2^62, so checked ticks leave the top two bits free for the kind.
    data_ = static_cast<uint64_t>(ticks) | (static_cast<uint64_t>(kind) << 62);
}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, DateTimeKind kind)
    : DateTime(DateTicks(year, month, day), kind) {}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   DateTimeKind kind)
    : DateTime(DateTicks(year, month, day) + TimeTicks(hour, minute, second), kind) {}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   int32_t millisecond, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, kind) {
    if (millisecond < 0 || millisecond > 999) {
        throw ArgumentOutOfRangeException(
            "Valid values are between 0 and 999, inclusive. (Parameter 'millisecond')");
    }
    *this = AddTicks(millisecond * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::UtcNow() {
    return DeviceClock::UtcNow();
}

DateTime DateTime::Now() {
    return DeviceClock::UtcNow().ToLocalTime();
}

DateTime DateTime::Today() {
    return Now().Date();
}

// Year, Month, Day and DayOfYear each work out the whole date and keep one field. Code that needs
// several should call CivilFromTicks once, as AddMonths does.
int32_t DateTime::Year() const {
    return detail::CivilFromTicks(Ticks()).year;
}
int32_t DateTime::Month() const {
    return detail::CivilFromTicks(Ticks()).month;
}
int32_t DateTime::Day() const {
    return detail::CivilFromTicks(Ticks()).day;
}
int32_t DateTime::DayOfYear() const {
    return detail::CivilFromTicks(Ticks()).dayOfYear;
}

DateTime DateTime::AddTicks(int64_t value) const {
    int64_t ticks = Ticks();
    // Compares value with the room left on either side, because adding first could overflow
    // int64_t.
    if (value > MaxTicks - ticks || value < MinTicks - ticks)
        throw ArgumentOutOfRangeException(kUnrepresentable);
    return DateTime(Raw{static_cast<uint64_t>(ticks + value) | KindBits()});
}

namespace {

// Fractional amounts are rounded to whole milliseconds, halves away from zero.
int64_t ScaledMillis(double value, double scale) {
    // NaN fails both comparisons of the range test below and would reach the integer cast, which
    // is undefined for it.
    if (std::isnan(value)) {
        throw ArgumentOutOfRangeException("Value to add was out of range. (Parameter 'value')");
    }
    // The half takes the sign of value and the cast then drops the fraction: 0.0625 s is 62.5 ms,
    // becomes 63.0 and gives 63, while -0.0625 s gives -63.
    double millis = value * scale + (value >= 0 ? 0.5 : -0.5);
    // Infinities and huge amounts stop here, before the cast. A step that passes may still leave
    // the range from the current value; AddTicks checks that.
    if (millis <= static_cast<double>(-kMaxMillis) || millis >= static_cast<double>(kMaxMillis)) {
        throw ArgumentOutOfRangeException("Value to add was out of range. (Parameter 'value')");
    }
    return static_cast<int64_t>(millis);
}

}  // namespace

DateTime DateTime::AddMilliseconds(double value) const {
    return AddTicks(ScaledMillis(value, 1.0) * TimeSpan::TicksPerMillisecond);
}
DateTime DateTime::AddSeconds(double value) const {
    return AddTicks(ScaledMillis(value, 1000.0) * TimeSpan::TicksPerMillisecond);
}
DateTime DateTime::AddMinutes(double value) const {
    return AddTicks(ScaledMillis(value, 60'000.0) * TimeSpan::TicksPerMillisecond);
}
DateTime DateTime::AddHours(double value) const {
    return AddTicks(ScaledMillis(value, 3'600'000.0) * TimeSpan::TicksPerMillisecond);
}
DateTime DateTime::AddDays(double value) const {
    return AddTicks(ScaledMillis(value, 86'400'000.0) * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::AddMonths(int32_t months) const {
    if (months < -120000 || months > 120000) {
        throw ArgumentOutOfRangeException("Months value must be between +/-120000. (Parameter 'months')");
    }
    detail::CivilDate date = detail::CivilFromTicks(Ticks());
    // Months count from January of the current year as 0. October plus 5 is 9 + 5 = 14, which
    // gives month 14 % 12 + 1 = 3, one year on.
    int32_t index = date.month - 1 + months;
    int32_t year, month;
    if (index >= 0) {
        month = index % 12 + 1;
        year = date.year + index / 12;
    } else {
        // C++ remainders of negative numbers are zero or negative, so this branch counts back from
        // December. January minus 1 is index -1: month 12 + 0 = 12, year change -12 / 12 = -1.
        // Index -12 gives month 12 - 11 = 1 and year change -23 / 12 = -1.
        month = 12 + (index + 1) % 12;
        year = date.year + (index - 11) / 12;
    }
    if (year < 1 || year > 9999) {
        throw ArgumentOutOfRangeException(
            "The added or subtracted value results in an un-representable DateTime. (Parameter 'months')");
    }
    // 31 January plus one month becomes 28 or 29 February. The lost days do not come back, so
    // adding one month twice can differ from adding two at once.
    int32_t day = std::min(date.day, detail::MonthLength(year, month));
    // The remainder carries the time of day over unchanged. Raw skips the range check, which the
    // year test above already covers.
    int64_t ticks =
        detail::DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay + Ticks() % TimeSpan::TicksPerDay;
    return DateTime(Raw{static_cast<uint64_t>(ticks) | KindBits()});
}

DateTime DateTime::AddYears(int32_t years) const {
    if (years < -10000 || years > 10000) {
        throw ArgumentOutOfRangeException("Years value must be between +/-10000. (Parameter 'years')");
    }
    // 10000 years are exactly 120000 months, so the product stays within the AddMonths limit. 29
    // February becomes the 28th in a common year.
    return AddMonths(years * 12);
}

DateTime DateTime::Subtract(TimeSpan value) const {
    int64_t ticks = Ticks();
    int64_t amount = value.Ticks();
    // Handing -amount to AddTicks would not do, since negating the smallest int64_t overflows.
    // These differences cannot overflow for ticks within the range.
    if (ticks - MinTicks < amount || ticks - MaxTicks > amount)
        throw ArgumentOutOfRangeException(kUnrepresentable);
    return DateTime(Raw{static_cast<uint64_t>(ticks - amount) | KindBits()});
}

DateTime DateTime::ToUniversalTime() const {
    if (Kind() == DateTimeKind::Utc) return *this;
    // The ticks are a local reading, hence the lookup by local time. At +2 h, 01:00 on the first
    // day becomes -1 h and is clamped to MinTicks, so converting back gives 02:00.
    int64_t offset = TimeZoneInfo::Local()->GetUtcOffsetFromLocal(Ticks()).Ticks();
    return DateTime(ClampTicks(Ticks() - offset), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (Kind() == DateTimeKind::Local) return *this;
    // Unspecified counts as UTC here but as local in ToUniversalTime, so the kind must be right
    // before converting.
    int64_t offset = TimeZoneInfo::Local()->GetUtcOffsetFromUtc(Ticks()).Ticks();
    return DateTime(ClampTicks(Ticks() + offset), DateTimeKind::Local);
}

bool DateTime::IsLeapYear(int32_t year) {
    if (year < 1 || year > 9999) {
        throw ArgumentOutOfRangeException("Year must be between 1 and 9999. (Parameter 'year')");
    }
    return detail::IsLeap(year);
}

int32_t DateTime::DaysInMonth(int32_t year, int32_t month) {
    if (month < 1 || month > 12)
        throw ArgumentOutOfRangeException("Month must be between one and twelve. (Parameter 'month')");
    if (year < 1 || year > 9999) {
        throw ArgumentOutOfRangeException("Year must be between 1 and 9999. (Parameter 'year')");
    }
    return detail::MonthLength(year, month);
}

int64_t DateTime::ToBinary() const {
    if (Kind() != DateTimeKind::Local) return static_cast<int64_t>(data_);
    // Local values travel as UTC ticks so that another zone reads the same instant.
    int64_t offset = TimeZoneInfo::Local()->GetUtcOffsetFromLocal(Ticks()).Ticks();
    // Not clamped, unlike ToUniversalTime, so the ends of the range survive a round trip. Midnight
    // on the first day at +1 h gives -36,000,000,000; adding 2^62 makes it positive and leaves the
    // top two bits clear for the mask.
    int64_t stored = Ticks() - offset;
    if (stored < 0) stored += kTicksCeiling;
    return static_cast<int64_t>(static_cast<uint64_t>(stored) | kLocalMask);
}

DateTime DateTime::FromBinary(int64_t data) {
    const uint64_t bits = static_cast<uint64_t>(data);
    if ((bits & kLocalMask) != 0) {
        int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
        // Values in the last day below 2^62 are wrapped negatives from ToBinary. They lie far
        // above MaxTicks, so they cannot be confused with a real time.
        if (ticks > kTicksCeiling - TimeSpan::TicksPerDay) ticks -= kTicksCeiling;
        auto local = TimeZoneInfo::Local();
        int64_t offset;
        // The UTC ticks can fall just outside the range although the local reading is inside it.
        // The offset is then looked up at the nearest end, as a local reading.
        if (ticks < MinTicks) {
            offset = local->GetUtcOffsetFromLocal(MinTicks).Ticks();
        } else if (ticks > MaxTicks) {
            offset = local->GetUtcOffsetFromLocal(MaxTicks).Ticks();
        } else {
            offset = local->GetUtcOffsetFromUtc(ticks).Ticks();
        }
        ticks += offset;
        // Small values wrap within the day, as times of day do.
        if (ticks < 0) ticks += TimeSpan::TicksPerDay;
        if (ticks < MinTicks || ticks > MaxTicks) {
            throw ArgumentException(
                "The binary data must result in a DateTime with ticks between DateTime.MinValue.Ticks and "
                "DateTime.MaxValue.Ticks. (Parameter 'dateData')");
        }
        return DateTime(ticks, DateTimeKind::Local);
    }
    // The top bit is clear here, so the kind can only be Unspecified or Utc, and just the ticks
    // need checking before the word is taken as it is.
    if (static_cast<int64_t>(bits & kTicksMask) > MaxTicks) {
        throw ArgumentException(
            "The binary data must result in a DateTime with ticks between DateTime.MinValue.Ticks and "
            "DateTime.MaxValue.Ticks. (Parameter 'dateData')");
    }
    return DateTime(Raw{bits});
}

int64_t DateTime::ToUnixTimeSeconds() const {
    // Flooring comes before the epoch is taken off, which is exact because the epoch is a whole
    // number of seconds. Half a second before 1970 gives -1; subtracting first and truncating
    // would give 0.
    return FloorDiv(ToUniversalTime().Ticks(), TimeSpan::TicksPerSecond) -
           UnixEpochTicks / TimeSpan::TicksPerSecond;
}

int64_t DateTime::ToUnixTimeMilliseconds() const {
    return FloorDiv(ToUniversalTime().Ticks(), TimeSpan::TicksPerMillisecond) -
           UnixEpochTicks / TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::FromUnixTimeSeconds(int64_t seconds) {
    constexpr int64_t minSeconds = -UnixEpochTicks / TimeSpan::TicksPerSecond;
    constexpr int64_t maxSeconds =
        MaxTicks / TimeSpan::TicksPerSecond - UnixEpochTicks / TimeSpan::TicksPerSecond;
    // Tested before the multiplication below, which could overflow int64_t for a large argument.
    if (seconds < minSeconds || seconds > maxSeconds) {
        throw ArgumentOutOfRangeException(
            "Valid values are between -62135596800 and 253402300799, inclusive. "
            "(Parameter 'seconds')");
    }
    return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixTimeMilliseconds(int64_t milliseconds) {
    constexpr int64_t minMs = -UnixEpochTicks / TimeSpan::TicksPerMillisecond;
    constexpr int64_t maxMs =
        MaxTicks / TimeSpan::TicksPerMillisecond - UnixEpochTicks / TimeSpan::TicksPerMillisecond;
    if (milliseconds < minMs || milliseconds > maxMs) {
        throw ArgumentOutOfRangeException(
            "Valid values are between -62135596800000 and 253402300799999, inclusive. "
            "(Parameter 'milliseconds')");
    }
    return DateTime(UnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

std::string DateTime::ToString() const {
    return ToString(std::string_view());
}

std::string DateTime::ToString(std::string_view format) const {
    return detail::Format(detail::FormatSubject{Ticks(), Kind(), std::nullopt}, format);
}

DateTime DateTime::Parse(std::string_view text, DateTimeStyles styles) {
    DateTime result;
    if (!TryParse(text, result, styles)) NotADateTime(text);
    return result;
}

bool DateTime::TryParse(std::string_view text, DateTime& result, DateTimeStyles styles) {
    // Runs before result is touched and outside any try block, so an exception about the styles
    // reaches the caller even from a Try method.
    detail::ValidateStyles(styles, detail::ParseTarget::DateTime);
    result = DateTime();
    detail::ParsedFields fields;
    if (!detail::ParseLenient(text, styles, detail::ParseTarget::DateTime, fields)) return false;
    return detail::ResolveDateTime(fields, styles, result);
}

DateTime DateTime::ParseRoundTrip(std::string_view text) {
    return Parse(text, DateTimeStyles::RoundtripKind);
}

bool DateTime::TryParseRoundTrip(std::string_view text, DateTime& result) {
    return TryParse(text, result, DateTimeStyles::RoundtripKind);
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format, DateTimeStyles styles) {
    DateTime result;
    if (!TryParseExact(text, format, styles, result)) NotADateTime(text);
    return result;
}

DateTime DateTime::ParseExact(std::string_view text, std::initializer_list<std::string_view> formats,
                              DateTimeStyles styles) {
    DateTime result;
    if (!TryParseExact(text, formats, styles, result)) NotADateTime(text);
    return result;
}

bool DateTime::TryParseExact(std::string_view text, std::string_view format, DateTimeStyles styles,
                             DateTime& result) {
    // The braces select the overload that takes a list; a plain format would call this same
    // function again without end.
    return TryParseExact(text, {format}, styles, result);
}

bool DateTime::TryParseExact(std::string_view text, std::initializer_list<std::string_view> formats,
                             DateTimeStyles styles, DateTime& result) {
    detail::ValidateStyles(styles, detail::ParseTarget::DateTime);
    result = DateTime();
    for (std::string_view format : formats) {
        // Styles and fields start afresh for each format, so a failed attempt leaves nothing for
        // the next. The first format that parses and resolves wins, so order matters when a text
        // fits several.
        DateTimeStyles effective = styles;
        detail::ParsedFields fields;
        try {
            if (detail::ParseFields(text, format, effective, detail::ParseTarget::DateTime, fields) &&
                detail::ResolveDateTime(fields, effective, result)) {
                return true;
            }
        } catch (const FormatException&) {
            // A malformed format matches nothing.
        }
    }
    // ResolveDateTime writes straight to the caller's result, so it is reset in case a failed
    // attempt changed it.
    result = DateTime();
    return false;
}

}  // namespace platform
