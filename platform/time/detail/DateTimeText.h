#pragma once
// The text engine behind DateTime and DateTimeOffset: invariant-culture formatting and
// exact parsing by pattern. Internal to platform/time.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/time/DateTime.h"

namespace platform::detail {

// What is formatted: a clock reading with its kind, and for a DateTimeOffset its offset.
struct FormatSubject {
    int64_t ticks;
    DateTimeKind kind;
    std::optional<int64_t> offsetTicks;  // set for DateTimeOffset
};

// Throws FormatException for a bad format.
std::string Format(const FormatSubject& subject, std::string_view format);

// The "o" text written straight into a buffer of at least 33 characters; returns the length.
size_t FormatRoundTrip(const FormatSubject& subject, char* out);

// Fields read from a text. -1 marks a field the text did not give.
struct ParsedFields {
    int32_t year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
    int64_t fractionTicks = 0;
    int32_t dayOfWeek = -1;
    bool hasZone = false;     // an offset, "Z" or "GMT" was read
    bool zoneIsUtc = false;   // it was "Z" or "GMT" (RoundtripKind keeps these as Utc)
    int64_t offsetTicks = 0;  // the offset read
    bool timeOnly = false;    // no date part was read
};

enum class ParseTarget { DateTime, DateTimeOffset };

// Matches the whole text against one format (standard or custom) and fills the date
// and time with the defaults for missing parts. The styles may be widened by the format
// ("U" adds AdjustToUniversal). Throws FormatException for a bad format; false on no match.
bool ParseFields(std::string_view text, std::string_view format, DateTimeStyles& styles, ParseTarget target,
                 ParsedFields& fields);

// A fast exact reader of the three "o" shapes (27, 28 or 33 characters).
bool ParseRoundTripFast(std::string_view text, ParsedFields& fields);

// Turns fields into a DateTime by the time-zone rules of the styles.
bool ResolveDateTime(const ParsedFields& fields, DateTimeStyles styles, DateTime& result);
// Turns fields into a clock reading and an offset.
bool ResolveDateTimeOffset(const ParsedFields& fields, DateTimeStyles styles, int64_t& clockTicks,
                           int64_t& offsetTicks);

// The lenient shapes tried by Parse, in order.
bool ParseLenient(std::string_view text, DateTimeStyles styles, ParseTarget target, ParsedFields& fields);

// Rejects style combinations the managed runtime rejects (ArgumentException).
void ValidateStyles(DateTimeStyles styles, ParseTarget target);

}  // namespace platform::detail
