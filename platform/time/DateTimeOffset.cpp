/*
 * Keeps an instant as UTC ticks together with an offset in whole minutes, and gets the clock
 * reading by adding the two. Constructors take a clock reading, validate the offset, then subtract
 * it to find the UTC ticks. Arithmetic works on the DateTime() value and goes back through a
 * constructor, so both checks run again, while ToOffset and ToLocalTime set the two fields
 * directly. Text uses the same detail formatter and two-step parse as DateTime, with an offset
 * resolved beside the clock ticks.
 */
#include "platform/time/DateTimeOffset.h"

#include "platform/engine/Exceptions.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/time/detail/DateTimeText.h"

namespace platform {

namespace {

constexpr int64_t kMaxOffsetTicks = 14 * TimeSpan::TicksPerHour;

// Returns minutes, so +05:30 becomes 330. The whole-minute test comes first and makes the final
// division exact; an offset of 90 seconds is refused rather than rounded. Exactly 14 hours either
// way is accepted.
int32_t ValidateOffset(TimeSpan offset) {
    if (offset.Ticks() % TimeSpan::TicksPerMinute != 0) {
        throw ArgumentException("Offset must be specified in whole minutes. (Parameter 'offset')");
    }
    if (offset.Ticks() < -kMaxOffsetTicks || offset.Ticks() > kMaxOffsetTicks) {
        throw ArgumentOutOfRangeException(
            "Offset must be within plus or minus 14 hours. (Parameter 'offset')");
    }
    return static_cast<int32_t>(offset.Ticks() / TimeSpan::TicksPerMinute);
}

// A clock reading can be valid while its instant is not: midnight on 0001-01-01 at +01:00 would be
// an hour before MinTicks and throws. Callers run ValidateOffset first, which keeps the offset
// small enough for the subtraction not to overflow.
int64_t ValidateUtc(int64_t clockTicks, TimeSpan offset) {
    int64_t utc = clockTicks - offset.Ticks();
    if (utc < DateTime::MinTicks || utc > DateTime::MaxTicks) {
        throw ArgumentOutOfRangeException(
            "The UTC time represented when the offset is applied must be between year 0 and 10,000. "
            "(Parameter 'offset')");
    }
    return utc;
}

int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

DateTimeStyles ForOffset(DateTimeStyles styles) {
    // The styles are validated as the caller gave them, before the flag is removed.
    detail::ValidateStyles(styles, detail::ParseTarget::DateTimeOffset);
    // Keeping the kind has no meaning for a value that always carries its offset.
    return static_cast<DateTimeStyles>(static_cast<uint32_t>(styles) &
                                       ~static_cast<uint32_t>(DateTimeStyles::RoundtripKind));
}

[[noreturn]] void NotADateTime(std::string_view text) {
    throw FormatException("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
}

}  // namespace

// Local and Unspecified are both read in the local zone, and only Utc gets offset zero. The zone's
// answer goes through ValidateOffset too, so an offset with odd seconds throws.
DateTimeOffset::DateTimeOffset(platform::DateTime dateTime) {
    TimeSpan offset = dateTime.Kind() == DateTimeKind::Utc
                          ? TimeSpan()
                          : TimeZoneInfo::Local()->GetUtcOffsetFromLocal(dateTime.Ticks());
    offsetMinutes_ = ValidateOffset(offset);
    utcTicks_ = ValidateUtc(dateTime.Ticks(), offset);
}

// The kind limits which offsets are allowed: Local must match the zone's offset for that reading,
// Utc must have zero, and Unspecified takes any offset that passes ValidateOffset. A mismatch is
// reported before the offset's own limits are checked.
DateTimeOffset::DateTimeOffset(platform::DateTime dateTime, TimeSpan offset) {
    if (dateTime.Kind() == DateTimeKind::Local) {
        if (offset != TimeZoneInfo::Local()->GetUtcOffsetFromLocal(dateTime.Ticks())) {
            throw ArgumentException(
                "The UTC Offset of the local dateTime parameter does not match the offset argument. "
                "(Parameter 'offset')");
        }
    } else if (dateTime.Kind() == DateTimeKind::Utc && offset.Ticks() != 0) {
        throw ArgumentException("The UTC Offset for Utc DateTime instances must be 0. (Parameter 'offset')");
    }
    offsetMinutes_ = ValidateOffset(offset);
    utcTicks_ = ValidateUtc(dateTime.Ticks(), offset);
}

DateTimeOffset::DateTimeOffset(int64_t clockTicks, TimeSpan offset) {
    offsetMinutes_ = ValidateOffset(offset);
    // The temporary DateTime is there for its range check: clock ticks outside MinTicks..MaxTicks
    // throw before the offset is subtracted.
    utcTicks_ = ValidateUtc(platform::DateTime(clockTicks).Ticks(), offset);
}

DateTimeOffset::DateTimeOffset(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                               int32_t second, TimeSpan offset)
    : DateTimeOffset(platform::DateTime(year, month, day, hour, minute, second).Ticks(), offset) {}

DateTimeOffset::DateTimeOffset(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                               int32_t second, int32_t millisecond, TimeSpan offset)
    : DateTimeOffset(platform::DateTime(year, month, day, hour, minute, second, millisecond).Ticks(),
                     offset) {}

DateTimeOffset DateTimeOffset::Now() {
    return DateTimeOffset(platform::DateTime::Now());
}

DateTimeOffset DateTimeOffset::UtcNow() {
    return DateTimeOffset(DeviceClock::UtcNow());
}

DateTimeOffset DateTimeOffset::MaxValue() {
    // With a zero offset the clock reading and the instant are both MaxTicks. A negative offset
    // would push the instant past the end and throw.
    return DateTimeOffset(platform::DateTime::MaxTicks, TimeSpan());
}

DateTimeOffset DateTimeOffset::UnixEpoch() {
    return DateTimeOffset(platform::DateTime::UnixEpochTicks, TimeSpan());
}

DateTimeOffset DateTimeOffset::FromUnixTimeSeconds(int64_t seconds) {
    // The DateTime comes back with kind Utc, so the constructor gives it offset zero and never
    // asks the local zone.
    return DateTimeOffset(platform::DateTime::FromUnixTimeSeconds(seconds));
}

DateTimeOffset DateTimeOffset::FromUnixTimeMilliseconds(int64_t milliseconds) {
    return DateTimeOffset(platform::DateTime::FromUnixTimeMilliseconds(milliseconds));
}

int64_t DateTimeOffset::ToUnixTimeSeconds() const {
    // Starts from the UTC ticks, so two values for the same instant give the same number whatever
    // their offsets. One tick before the epoch gives -1, not 0.
    return FloorDiv(utcTicks_, TimeSpan::TicksPerSecond) -
           platform::DateTime::UnixEpochTicks / TimeSpan::TicksPerSecond;
}

int64_t DateTimeOffset::ToUnixTimeMilliseconds() const {
    return FloorDiv(utcTicks_, TimeSpan::TicksPerMillisecond) -
           platform::DateTime::UnixEpochTicks / TimeSpan::TicksPerMillisecond;
}

DateTimeOffset DateTimeOffset::Add(TimeSpan value) const {
    // The offset is carried over, not looked up again: a day added across a daylight saving change
    // keeps the old offset. The sum can fail twice, once when the reading leaves the DateTime
    // range and once when the instant does. The other Add methods and Subtract work the same way.
    return DateTimeOffset(DateTime().Add(value), Offset());
}
DateTimeOffset DateTimeOffset::AddTicks(int64_t value) const {
    return DateTimeOffset(DateTime().AddTicks(value), Offset());
}
DateTimeOffset DateTimeOffset::AddMilliseconds(double value) const {
    return DateTimeOffset(DateTime().AddMilliseconds(value), Offset());
}
DateTimeOffset DateTimeOffset::AddSeconds(double value) const {
    return DateTimeOffset(DateTime().AddSeconds(value), Offset());
}
DateTimeOffset DateTimeOffset::AddMinutes(double value) const {
    return DateTimeOffset(DateTime().AddMinutes(value), Offset());
}
DateTimeOffset DateTimeOffset::AddHours(double value) const {
    return DateTimeOffset(DateTime().AddHours(value), Offset());
}
DateTimeOffset DateTimeOffset::AddDays(double value) const {
    return DateTimeOffset(DateTime().AddDays(value), Offset());
}
DateTimeOffset DateTimeOffset::AddMonths(int32_t months) const {
    return DateTimeOffset(DateTime().AddMonths(months), Offset());
}
DateTimeOffset DateTimeOffset::AddYears(int32_t years) const {
    return DateTimeOffset(DateTime().AddYears(years), Offset());
}
DateTimeOffset DateTimeOffset::Subtract(TimeSpan value) const {
    return DateTimeOffset(DateTime().Subtract(value), Offset());
}

// The instant stays the same and only the offset changes: 12:00 at zero offset reads 14:00 at
// +02:00.
DateTimeOffset DateTimeOffset::ToOffset(TimeSpan offset) const {
    int32_t minutes = ValidateOffset(offset);
    // Computed only to check that the new reading can be represented; it is not stored. The offset
    // has been validated by now, so the sum cannot overflow.
    int64_t clock = utcTicks_ + offset.Ticks();
    if (clock < platform::DateTime::MinTicks || clock > platform::DateTime::MaxTicks) {
        throw ArgumentOutOfRangeException(
            "The UTC time represented when the offset is applied must be between year 0 and 10,000. "
            "(Parameter 'offset')");
    }
    DateTimeOffset result;
    result.utcTicks_ = utcTicks_;
    result.offsetMinutes_ = minutes;
    return result;
}

DateTimeOffset DateTimeOffset::ToLocalTime() const {
    TimeSpan offset = TimeZoneInfo::Local()->GetUtcOffsetFromUtc(utcTicks_);
    int32_t minutes = ValidateOffset(offset);
    // A local reading beyond the DateTime range is clamped to its end, keeping the local
    // offset, as the managed runtime does: the result is then a slightly different instant,
    // but converting the last (or first) representable moment never throws.
    int64_t clock = utcTicks_ + offset.Ticks();
    if (clock < platform::DateTime::MinTicks) clock = platform::DateTime::MinTicks;
    if (clock > platform::DateTime::MaxTicks) clock = platform::DateTime::MaxTicks;
    DateTimeOffset result;
    // Without clamping this gives back utcTicks_. For MaxValue at +02:00 the reading is held at
    // MaxTicks, so the stored instant moves two hours earlier, which keeps reading and offset
    // consistent.
    result.utcTicks_ = clock - offset.Ticks();
    result.offsetMinutes_ = minutes;
    return result;
}

std::string DateTimeOffset::ToString() const {
    return ToString(std::string_view());
}

std::string DateTimeOffset::ToString(std::string_view format) const {
    // Passing the offset makes the formatter's subject differ from that of DateTime, which passes
    // nullopt. Minutes are turned back into ticks for it.
    return detail::Format(
        detail::FormatSubject{Ticks(), DateTimeKind::Unspecified, offsetMinutes_ * TimeSpan::TicksPerMinute},
        format);
}

DateTimeOffset DateTimeOffset::Parse(std::string_view text, DateTimeStyles styles) {
    DateTimeOffset result;
    if (!TryParse(text, result, styles)) NotADateTime(text);
    return result;
}

bool DateTimeOffset::TryParse(std::string_view text, DateTimeOffset& result, DateTimeStyles styles) {
    // Called outside any try block, so an exception about the styles reaches the caller, with
    // result still untouched.
    styles = ForOffset(styles);
    result = DateTimeOffset();
    detail::ParsedFields fields;
    int64_t clock = 0, offset = 0;
    if (!detail::ParseLenient(text, styles, detail::ParseTarget::DateTimeOffset, fields) ||
        !detail::ResolveDateTimeOffset(fields, styles, clock, offset)) {
        return false;
    }
    // Clock ticks and offset reach the constructor only after both steps succeed; until then
    // result holds the default value set above.
    result = DateTimeOffset(clock, TimeSpan(offset));
    return true;
}

DateTimeOffset DateTimeOffset::ParseExact(std::string_view text, std::string_view format,
                                          DateTimeStyles styles) {
    DateTimeOffset result;
    if (!TryParseExact(text, {format}, styles, result)) NotADateTime(text);
    return result;
}

DateTimeOffset DateTimeOffset::ParseExact(std::string_view text,
                                          std::initializer_list<std::string_view> formats,
                                          DateTimeStyles styles) {
    DateTimeOffset result;
    if (!TryParseExact(text, formats, styles, result)) NotADateTime(text);
    return result;
}

bool DateTimeOffset::TryParseExact(std::string_view text, std::string_view format, DateTimeStyles styles,
                                   DateTimeOffset& result) {
    // The braces choose the list overload, which does the work for the single format too.
    return TryParseExact(text, {format}, styles, result);
}

bool DateTimeOffset::TryParseExact(std::string_view text, std::initializer_list<std::string_view> formats,
                                   DateTimeStyles styles, DateTimeOffset& result) {
    styles = ForOffset(styles);
    result = DateTimeOffset();
    for (std::string_view format : formats) {
        DateTimeStyles effective = styles;
        detail::ParsedFields fields;
        // Each format resolves into its own locals, and result is written only on a match. That is
        // why the failing path below needs no second reset.
        int64_t clock = 0, offset = 0;
        try {
            if (detail::ParseFields(text, format, effective, detail::ParseTarget::DateTimeOffset, fields) &&
                detail::ResolveDateTimeOffset(fields, effective, clock, offset)) {
                result = DateTimeOffset(clock, TimeSpan(offset));
                return true;
            }
        } catch (const FormatException&) {
            // A malformed format matches nothing.
        }
    }
    // Reached when no format matches, and also for an empty list.
    return false;
}

}  // namespace platform
