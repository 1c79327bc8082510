/*
 * Creates, combines, formats and parses durations held as one signed 64-bit count of 100 ns ticks.
 * Numeric input passes through a range-checked millisecond conversion, and output text is built
 * from a sign and unsigned magnitudes. Parsing reads the digits by a fixed grammar or a custom
 * format, and both routes end in ComponentsToTicks, which checks the ranges. A text that does not
 * fit travels back as a ParseError, which the throwing entry points turn into exceptions and the
 * Try forms into false. A malformed format instead throws at once from wherever it is noticed.
 */
#include "platform/time/TimeSpan.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "platform/engine/Exceptions.h"

namespace platform {

namespace {

constexpr const char* kOverflow = "TimeSpan overflowed because the duration is too long.";
// Division truncates toward zero, so any count within these two limits can be multiplied back to
// ticks without overflow.
constexpr int64_t kMaxMilliseconds = INT64_MAX / TimeSpan::TicksPerMillisecond;
constexpr int64_t kMinMilliseconds = INT64_MIN / TimeSpan::TicksPerMillisecond;
// Indexed by 7 minus the number of digits, this scales a decimal fraction to ticks: ".25" is 25 *
// kPow10[5] = 2,500,000.
constexpr uint64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// The argument is 128 bits wide so that callers can sum extreme components first and have the
// total checked here.
TimeSpan FromTotalMilliseconds(__int128 milliseconds) {
    if (milliseconds > kMaxMilliseconds || milliseconds < kMinMilliseconds) {
        throw ArgumentOutOfRangeException(kOverflow);
    }
    return TimeSpan(static_cast<int64_t>(milliseconds) * TimeSpan::TicksPerMillisecond);
}

// The managed runtime rounds double-based durations to whole milliseconds.
TimeSpan Interval(double value, double scale) {
    // Must come first: comparisons with NaN are false, so it would slip through the range check
    // below.
    if (std::isnan(value))
        throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    // Half is added away from zero and the cast truncates, so 2.5 ms becomes 3 and -2.5 ms becomes
    // -3. Anything under half a millisecond becomes zero.
    double millis = value * scale + (value >= 0 ? 0.5 : -0.5);
    // Checked before the cast, because converting a double that does not fit the integer type is
    // undefined. Infinities are caught here too.
    if (millis > static_cast<double>(kMaxMilliseconds) || millis < static_cast<double>(kMinMilliseconds)) {
        throw OverflowException(kOverflow);
    }
    return TimeSpan(static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

// Digits are produced lowest first and emitted in reverse. The width is a minimum, so a longer
// value is written in full, and zero still yields one digit. The buffer has room for the 20 digits
// of the largest uint64_t.
void AppendPadded(std::string& out, uint64_t value, int width) {
    char buffer[24];
    int length = 0;
    do {
        buffer[length++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = length; i < width; ++i) out.push_back('0');
    while (length > 0) out.push_back(buffer[--length]);
}

// Magnitudes of the components, safe for MinValue.
struct Parts {
    bool negative;
    uint64_t days, hours, minutes, seconds, fraction;
};

// The sign is kept apart from the magnitudes, so -1.5 hours splits into negative, 1 hour and 30
// minutes.
Parts Split(int64_t ticks) {
    Parts parts{};
    parts.negative = ticks < 0;
    // Negating in unsigned arithmetic is defined even for INT64_MIN, whose magnitude 2^63 has no
    // signed 64-bit form.
    uint64_t magnitude = parts.negative ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    parts.days = magnitude / TimeSpan::TicksPerDay;
    uint64_t rest = magnitude % TimeSpan::TicksPerDay;
    parts.hours = rest / TimeSpan::TicksPerHour;
    // rest covers less than a day but counts all its minutes, so the remainder drops those already
    // in the hours: 3661 s is 61 minutes, which leaves 1.
    parts.minutes = rest / TimeSpan::TicksPerMinute % 60;
    parts.seconds = rest / TimeSpan::TicksPerSecond % 60;
    parts.fraction = rest % TimeSpan::TicksPerSecond;
    return parts;
}

// Length of the run of equal characters starting at pos, which must lie inside the format; the
// result is then at least 1.
int RepeatCount(std::string_view format, size_t pos) {
    size_t end = pos;
    while (end < format.size() && format[end] == format[pos]) ++end;
    return static_cast<int>(end - pos);
}

// Reserved for errors in the format itself. A text that merely fails to match is reported as
// ParseError::Format.
[[noreturn]] void BadFormat() {
    throw FormatException("Input string was not in a correct format.");
}

// Reads a quoted literal starting at the quote; returns its text and moves pos past it.
std::optional<std::string> QuotedLiteral(std::string_view format, size_t& pos) {
    char quote = format[pos++];
    std::string text;
    while (pos < format.size() && format[pos] != quote) {
        // A backslash inside the quotes takes the next character literally, which lets the literal
        // contain its own quote character.
        if (format[pos] == '\\' && pos + 1 < format.size()) ++pos;
        text.push_back(format[pos++]);
    }
    // The closing quote is missing; callers treat this as a malformed format.
    if (pos >= format.size()) return std::nullopt;
    ++pos;
    return text;
}

// Writes magnitudes only. The sign is not part of the output, so one hour and minus one hour both
// give "01" for "hh"; a caller that needs the sign has to add it.
std::string FormatCustom(int64_t ticks, std::string_view format) {
    Parts parts = Split(ticks);
    std::string out;
    size_t pos = 0;
    while (pos < format.size()) {
        char ch = format[pos];
        int count;
        switch (ch) {
            case 'd':
                count = RepeatCount(format, pos);
                if (count > 8) BadFormat();
                // The count is only a minimum width: 123 days print as "123" for "d" and as "0123"
                // for "dddd".
                AppendPadded(out, parts.days, count);
                pos += count;
                break;
            case 'h':
            case 'm':
            case 's': {
                count = RepeatCount(format, pos);
                if (count > 2) BadFormat();
                uint64_t value = ch == 'h' ? parts.hours : ch == 'm' ? parts.minutes : parts.seconds;
                AppendPadded(out, value, count);
                pos += count;
                break;
            }
            case 'f':
            case 'F': {
                count = RepeatCount(format, pos);
                if (count > 7) BadFormat();
                // Surplus digits are cut off, not rounded: a fraction of 1,234,567 ticks with
                // "fff" gives 123.
                uint64_t value = parts.fraction / kPow10[7 - count];
                int width = count;
                // "F" drops trailing zeros, so half a second with "FFF" goes from 500 to "5". A
                // zero fraction shrinks to width 0 and writes nothing.
                if (ch == 'F') {
                    while (width > 0 && value % 10 == 0) {
                        value /= 10;
                        --width;
                    }
                }
                if (width > 0) AppendPadded(out, value, width);
                pos += count;
                break;
            }
            case '\'':
            case '"': {
                auto text = QuotedLiteral(format, pos);
                if (!text) BadFormat();
                out += *text;
                break;
            }
            case '\\':
                if (pos + 1 >= format.size()) BadFormat();
                out.push_back(format[pos + 1]);
                pos += 2;
                break;
            case '%':
                // "%d" lets a one-letter custom field stand alone; "%%" is not allowed.
                if (pos + 1 >= format.size() || format[pos + 1] == '%') BadFormat();
                // Only the percent sign is consumed; the next pass handles the letter after it as
                // an ordinary field.
                ++pos;
                break;
            default:
                // Separators are not implied, so a bare ':' or '.' ends up here. They have to be
                // quoted or escaped, as in "hh\:mm".
                BadFormat();
        }
    }
    return out;
}

// Format means the text has the wrong shape; Overflow means the shape fits but a component or the
// total is too large.
enum class ParseError { None, Format, Overflow };

// The digit count is kept because a fraction's leading zeros matter: ".5" and ".05" both have
// value 5 but mean 5,000,000 and 500,000 ticks.
struct Number {
    uint64_t value = 0;
    int digits = 0;
};

// Plain comparisons do not depend on the locale and accept negative char values, unlike the
// <cctype> functions.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Range-checks the components and forms the ticks; Overflow when a component is beyond its
// range or the total beyond the 64-bit tick range. A fraction of more than seven digits answers
// longFraction (checked after the components, before the total, in the runtime's order).
ParseError ComponentsToTicks(bool negative, uint64_t days, uint64_t hours, uint64_t minutes, uint64_t seconds,
                             const Number* fraction, int64_t& ticks,
                             ParseError longFraction = ParseError::Overflow) {
    // 10,675,199 is the number of whole days in the 64-bit tick range. That many days plus 23
    // hours still exceeds it, so the total is checked again below.
    if (days > 10'675'199 || hours > 23 || minutes > 59 || seconds > 59) return ParseError::Overflow;
    uint64_t fractionTicks = 0;
    if (fraction) {
        if (fraction->digits > 7) return longFraction;
        fractionTicks = fraction->value * kPow10[7 - fraction->digits];
    }
    __int128 total = static_cast<__int128>(days) * TimeSpan::TicksPerDay + hours * TimeSpan::TicksPerHour +
                     minutes * TimeSpan::TicksPerMinute + seconds * TimeSpan::TicksPerSecond + fractionTicks;
    // Negated while still 128 bits wide, so that a magnitude of exactly 2^63 is accepted with a
    // minus sign and refused without one.
    if (negative) total = -total;
    if (total > INT64_MAX || total < INT64_MIN) return ParseError::Overflow;
    ticks = static_cast<int64_t>(total);
    return ParseError::None;
}

// The lenient constant form: [ws][-]{ d | [d.]hh:mm[:ss[.fffffff]] | d:hh:mm:ss[.fffffff] }[ws].
// With allowColonDays (the lenient and "g"/"G" reads) three colon-separated numbers that do not
// fit as hh:mm:ss are read as d:hh:mm, as the managed runtime does: "24:00:00" is 24 days.
// Without it (the constant "c", "t", "T" reads) a fraction of more than seven digits is a format
// error: the constant reader takes seven digits and finds the eighth left over, where the
// lenient and "g" reads count it as a component too long (an overflow).
ParseError ParseGeneral(std::string_view text, bool allowColonDays, int64_t& ticks) {
    const ParseError longFraction = allowColonDays ? ParseError::Overflow : ParseError::Format;
    // Days, hours, minutes, seconds and fraction.
    constexpr int kMaxNumbers = 5;
    size_t pos = 0;
    size_t end = text.size();
    while (pos < end && IsSpace(text[pos])) ++pos;
    while (end > pos && IsSpace(text[end - 1])) --end;
    bool negative = false;
    // The sign must touch the first digit: in "- 5" the space leaves the first number without
    // digits, which is a format error.
    if (pos < end && text[pos] == '-') {
        negative = true;
        ++pos;
    }
    Number numbers[kMaxNumbers];
    // The separators between the numbers, in order; at most one fewer than the numbers.
    std::string shape;
    int count = 0;
    while (true) {
        Number& number = numbers[count];
        bool tooBig = false;
        while (pos < end && IsDigit(text[pos])) {
            // Tested before each multiplication, and the flag stays set. Later digits may wrap the
            // unsigned value, so the maximum stored after the loop keeps a wrapped number from
            // looking like one in range.
            if (number.value > 100'000'000'000ULL) tooBig = true;
            number.value = number.value * 10 + static_cast<uint64_t>(text[pos] - '0');
            ++number.digits;
            ++pos;
        }
        // Catches empty text, a lone sign, doubled separators and a trailing separator.
        if (number.digits == 0) return ParseError::Format;
        if (tooBig) number.value = UINT64_MAX;
        ++count;
        if (pos == end) break;
        // A fifth number has to end the text, so numbers[count] stays inside the array.
        if (count == kMaxNumbers || (text[pos] != ':' && text[pos] != '.')) return ParseError::Format;
        shape.push_back(text[pos++]);
    }
    const Number* fraction = nullptr;
    // A bare number is days: "5" means five days.
    if (shape.empty()) return ComponentsToTicks(negative, numbers[0].value, 0, 0, 0, nullptr, ticks);
    // Shapes without a day part: "1:30" is one hour and thirty minutes.
    if (shape == ":" || shape == "::" || shape == "::.") {
        uint64_t seconds = count > 2 ? numbers[2].value : 0;
        if (count > 3) fraction = &numbers[3];
        ParseError error =
            ComponentsToTicks(negative, 0, numbers[0].value, numbers[1].value, seconds, fraction, ticks, longFraction);
        // Only the plain three-number shape gets a second reading. "30:10:05" fails with 30 hours
        // and becomes 30 days, 10 hours and 5 minutes, while "30:10:05.5" stays an overflow.
        if (error == ParseError::Overflow && allowColonDays && shape == "::") {
            error = ComponentsToTicks(negative, numbers[0].value, numbers[1].value, numbers[2].value, 0, nullptr,
                                      ticks);
        }
        return error;
    }
    // Shapes that start with a day: "1.02:03" leaves seconds at zero, and "1:02:03:04" counts only
    // when colon days are allowed.
    if (shape == ".:" || shape == ".::" || shape == ".::." ||
        (allowColonDays && (shape == ":::" || shape == ":::."))) {
        uint64_t seconds = count > 3 ? numbers[3].value : 0;
        if (count > 4) fraction = &numbers[4];
        return ComponentsToTicks(negative, numbers[0].value, numbers[1].value, numbers[2].value, seconds, fraction,
                                 ticks, longFraction);
    }
    // Other separator patterns are refused, such as "1.5", whose only separator is a dot.
    return ParseError::Format;
}

// Reads between min and max digits; false when fewer than min are there.
bool ReadDigits(std::string_view text, size_t& pos, int min, int max, uint64_t& value, int& digits) {
    // Both outputs are reset even when the read fails. Reading stops at max and leaves further
    // digits for the next field; a min of 0 lets an empty read succeed.
    value = 0;
    digits = 0;
    while (digits < max && pos < text.size() && IsDigit(text[pos])) {
        value = value * 10 + static_cast<uint64_t>(text[pos] - '0');
        ++digits;
        ++pos;
    }
    return digits >= min;
}

// Custom exact parse. Throws FormatException for a malformed format; a text that matches the
// format with a component out of range is an Overflow, as in the managed runtime.
ParseError ParseCustom(std::string_view text, std::string_view format, int64_t& ticks) {
    uint64_t days = 0, hours = 0, minutes = 0, seconds = 0, fractionTicks = 0;
    size_t pos = 0;
    size_t index = 0;
    // A field the format names twice ("s\.s", "dd%d", "fF") would let the later reading
    // overwrite the earlier: such a text is refused, with "f" and "F" counted as one field.
    bool seenDays = false, seenHours = false, seenMinutes = false, seenSeconds = false, seenFraction = false;
    // Marks the field as seen and answers true only on the first call for it.
    auto firstTime = [](bool& seen) { return !std::exchange(seen, true); };
    while (index < format.size()) {
        char ch = format[index];
        int count;
        uint64_t value;
        int digits;
        switch (ch) {
            case 'd':
                if (!firstTime(seenDays)) return ParseError::Format;
                count = RepeatCount(format, index);
                if (count > 8) BadFormat();
                // A single "d" takes one to eight digits; a longer run needs exactly as many
                // digits as it has letters.
                if (!ReadDigits(text, pos, count < 2 ? 1 : count, count < 2 ? 8 : count, days, digits))
                    return ParseError::Format;
                index += count;
                break;
            case 'h':
            case 'm':
            case 's':
                if (!firstTime(ch == 'h' ? seenHours : ch == 'm' ? seenMinutes : seenSeconds)) return ParseError::Format;
                count = RepeatCount(format, index);
                if (count > 2) BadFormat();
                // A single letter takes two digits when it can, with no backtracking: "hmm"
                // against "123" reads 12 hours, then finds one digit where "mm" needs two, and
                // fails.
                if (!ReadDigits(text, pos, count, 2, value, digits)) return ParseError::Format;
                (ch == 'h' ? hours : ch == 'm' ? minutes : seconds) = value;
                index += count;
                break;
            case 'f':
            case 'F':
                if (!firstTime(seenFraction)) return ParseError::Format;
                count = RepeatCount(format, index);
                if (count > 7) BadFormat();
                // "f" needs exactly as many digits as it has letters; "F" takes up to that many,
                // or none.
                if (!ReadDigits(text, pos, ch == 'f' ? count : 0, count, value, digits)) return ParseError::Format;
                // Scaled by the digits actually read, so "25" under "FFF" is 2,500,000 ticks.
                fractionTicks = value * kPow10[7 - digits];
                index += count;
                break;
            case '\'':
            case '"': {
                auto literal = QuotedLiteral(format, index);
                if (!literal) BadFormat();
                // pos moves only past matched characters, so it stays within the text and substr
                // does not throw; a text that ends early gives a shorter piece and fails the
                // comparison.
                if (text.substr(pos, literal->size()) != *literal) return ParseError::Format;
                pos += literal->size();
                break;
            }
            case '\\':
                if (index + 1 >= format.size()) BadFormat();
                if (pos >= text.size() || text[pos] != format[index + 1]) return ParseError::Format;
                ++pos;
                index += 2;
                break;
            case '%':
                if (index + 1 >= format.size() || format[index + 1] == '%') BadFormat();
                ++index;
                break;
            default:
                BadFormat();
        }
    }
    // Text left over after the last field is a mismatch.
    if (pos != text.size()) return ParseError::Format;
    // Eight day digits can exceed the tick range: range-check before forming the total.
    Number fraction{fractionTicks, 7};
    // The fraction is already in ticks, and stating seven digits makes its multiplier 1. The sign
    // is fixed to positive because custom formats have no sign field.
    return ComponentsToTicks(false, days, hours, minutes, seconds, &fraction, ticks);
}

// One exact parse against a standard or custom format. Throws FormatException for a
// malformed format.
ParseError ParseExactCore(std::string_view text, std::string_view format, int64_t& ticks) {
    if (format.empty()) BadFormat();
    // A single character selects a standard format, so a lone custom field has to be written with
    // a percent sign, as in "%d".
    if (format.size() > 1) return ParseCustom(text, format, ticks);
    switch (format[0]) {
        case 'c':
        case 't':
        case 'T':
            return ParseGeneral(text, false, ticks);
        case 'g':
        case 'G':
            return ParseGeneral(text, true, ticks);
        default:
            BadFormat();
    }
}

// Whatever is not Overflow is reported as a format error, so callers must rule out None first.
[[noreturn]] void ThrowParseError(ParseError error, std::string_view text) {
    if (error == ParseError::Overflow) {
        throw OverflowException("The TimeSpan string '" + std::string(text) +
                                "' could not be parsed because at least one of the numeric components is out "
                                "of range or contains too many digits.");
    }
    throw FormatException("String '" + std::string(text) + "' was not recognized as a valid TimeSpan.");
}

}  // namespace

TimeSpan::TimeSpan(int32_t hours, int32_t minutes, int32_t seconds)
    : TimeSpan(0, hours, minutes, seconds, 0) {}

TimeSpan::TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds)
    : TimeSpan(days, hours, minutes, seconds, 0) {}

TimeSpan::TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds) {
    // Components may exceed their usual range or differ in sign, and only the total is checked: 25
    // hours and -30 minutes make 1 day and 30 minutes.
    __int128 total = (static_cast<__int128>(days) * 86400 + static_cast<__int128>(hours) * 3600 +
                      minutes * 60LL + seconds) *
                         1000 +
                     milliseconds;
    ticks_ = FromTotalMilliseconds(total).ticks_;
}

TimeSpan TimeSpan::FromDays(double value) {
    // The factor in these calls is the number of milliseconds per unit, so every From method
    // rounds to whole milliseconds: FromSeconds(0.0004) is zero.
    return Interval(value, 86'400'000.0);
}
TimeSpan TimeSpan::FromHours(double value) {
    return Interval(value, 3'600'000.0);
}
TimeSpan TimeSpan::FromMinutes(double value) {
    return Interval(value, 60'000.0);
}
TimeSpan TimeSpan::FromSeconds(double value) {
    return Interval(value, 1000.0);
}
TimeSpan TimeSpan::FromMilliseconds(double value) {
    return Interval(value, 1.0);
}

TimeSpan TimeSpan::Add(TimeSpan other) const {
    int64_t result;
    // The builtin reports the wrap instead of performing an undefined signed overflow.
    if (__builtin_add_overflow(ticks_, other.ticks_, &result)) throw OverflowException(kOverflow);
    return TimeSpan(result);
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    int64_t result;
    // Subtracts directly instead of adding a negated value, so MinValue works as the operand: -1
    // tick minus MinValue is exactly MaxValue.
    if (__builtin_sub_overflow(ticks_, other.ticks_, &result)) throw OverflowException(kOverflow);
    return TimeSpan(result);
}

TimeSpan TimeSpan::Negate() const {
    // The minimum has no positive counterpart in 64 bits.
    if (ticks_ == INT64_MIN)
        throw OverflowException("Negating the minimum value of a twos complement number is invalid.");
    return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::Duration() const {
    if (ticks_ == INT64_MIN) {
        throw OverflowException(
            "The duration cannot be returned for TimeSpan.MinValue because the absolute value of "
            "TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
    }
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

TimeSpan TimeSpan::Multiply(double factor) const {
    if (std::isnan(factor))
        throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    // The product is a double with 53 bits of precision, so spans beyond roughly 28 years can lose
    // their lowest ticks, even with a factor of 1. The negated test below also rejects NaN, which
    // zero times infinity produces.
    double ticks = std::round(static_cast<double>(ticks_) * factor);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!(ticks < 9223372036854775808.0 && ticks >= -9223372036854775808.0))
        throw OverflowException(kOverflow);
    return TimeSpan(static_cast<int64_t>(ticks));
}

TimeSpan TimeSpan::Divide(double divisor) const {
    if (std::isnan(divisor))
        throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    // A zero divisor gives an infinity, or NaN for a zero duration; both fail the range test and
    // end as OverflowException.
    double ticks = std::round(static_cast<double>(ticks_) / divisor);
    if (!(ticks < 9223372036854775808.0 && ticks >= -9223372036854775808.0))
        throw OverflowException(kOverflow);
    return TimeSpan(static_cast<int64_t>(ticks));
}

std::string TimeSpan::ToString() const {
    return ToString("c");
}

std::string TimeSpan::ToString(std::string_view format) const {
    // An empty format means "c". For 1 h 2 min 3.5 s, "c" gives "01:02:03.5000000", "g" gives
    // "1:02:03.5" and "G" gives "0:01:02:03.5000000".
    if (format.empty() || format == "c" || format == "t" || format == "T" || format == "g" || format == "G") {
        Parts parts = Split(ticks_);
        char kind = format.empty() ? 'c' : format[0];
        std::string out;
        // The longest standard text is 26 characters: sign, eight day digits, separators, two
        // digits each for hours, minutes and seconds, and a seven-digit fraction.
        out.reserve(26);
        if (parts.negative) out.push_back('-');
        if (kind == 'G') {
            AppendPadded(out, parts.days, 1);
            out.push_back(':');
        } else if (parts.days != 0) {
            AppendPadded(out, parts.days, 1);
            out.push_back(kind == 'g' ? ':' : '.');
        }
        AppendPadded(out, parts.hours, kind == 'g' ? 1 : 2);
        out.push_back(':');
        AppendPadded(out, parts.minutes, 2);
        out.push_back(':');
        AppendPadded(out, parts.seconds, 2);
        if (kind == 'G' || (parts.fraction != 0 && kind != 'g')) {
            out.push_back('.');
            AppendPadded(out, parts.fraction, 7);
        } else if (kind == 'g' && parts.fraction != 0) {
            uint64_t value = parts.fraction;
            int width = 7;
            // Ends because the fraction is known to be nonzero here.
            while (value % 10 == 0) {
                value /= 10;
                --width;
            }
            out.push_back('.');
            AppendPadded(out, value, width);
        }
        return out;
    }
    // A single character that is not a standard format is refused, never tried as a custom field.
    if (format.size() == 1) BadFormat();
    return FormatCustom(ticks_, format);
}

TimeSpan TimeSpan::Parse(std::string_view text) {
    int64_t ticks = 0;
    ParseError error = ParseGeneral(text, true, ticks);
    if (error != ParseError::None) ThrowParseError(error, text);
    return TimeSpan(ticks);
}

bool TimeSpan::TryParse(std::string_view text, TimeSpan& result) {
    int64_t ticks = 0;
    if (ParseGeneral(text, true, ticks) != ParseError::None) {
        // A failed parse leaves zero in result, not its previous value.
        result = TimeSpan();
        return false;
    }
    result = TimeSpan(ticks);
    return true;
}

TimeSpan TimeSpan::ParseExact(std::string_view text, std::string_view format) {
    int64_t ticks = 0;
    ParseError error = ParseExactCore(text, format, ticks);  // a malformed format throws here
    if (error != ParseError::None) ThrowParseError(error, text);
    return TimeSpan(ticks);
}

bool TimeSpan::TryParseExact(std::string_view text, std::string_view format, TimeSpan& result) {
    // Cleared first, so both failure exits below leave zero behind.
    result = TimeSpan();
    int64_t ticks = 0;
    try {
        if (ParseExactCore(text, format, ticks) != ParseError::None) return false;
    } catch (const FormatException&) {
        return false;  // a malformed format matches nothing
    }
    result = TimeSpan(ticks);
    return true;
}

}  // namespace platform
