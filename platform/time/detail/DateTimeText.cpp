/*
 * Turns tick counts into text and text back into tick counts, following one-letter and custom date
 * patterns. For output, Format picks a pattern and FormatCustom walks it, while the round-trip
 * form is written directly by FormatRoundTrip. For input, ParseFields tries one format and
 * ParseLenient a list of them; both collect values in ParsedFields, where -1 marks a field not yet
 * read, and let FillDefaults complete and check them. ResolveDateTime or ResolveDateTimeOffset
 * then applies the zone and styles, and must come last because it relies on filled fields. The
 * local zone and the current time are read from TimeZoneInfo and DateTime when a value needs them.
 */
#include "platform/time/detail/DateTimeText.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/engine/Exceptions.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/time/detail/Calendar.h"

namespace platform::detail {

namespace {

// Indexed with Sunday as 0, the numbering that FormatCustom and FillDefaults compute from a day
// count, so the order must not change.
constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
constexpr const char* kDayAbbreviations[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kMonthAbbreviations[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Scales a fraction of a second to ticks by the number of digits missing from seven: "123" has
// three, so 123 * kPow10[4] = 1,230,000 ticks.
constexpr uint64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
// Limit on an offset in either direction. It is applied when fields are resolved, since ReadOffset
// itself lets larger hours through.
constexpr int64_t kMaxOffsetTicks = 14 * TimeSpan::TicksPerHour;

// Being noreturn, it lets callers go on after the check without a return, as Format does when
// StandardPattern gives null.
[[noreturn]] void BadFormat() {
    throw FormatException("Input string was not in a correct format.");
}

// Compares plain ASCII ranges, so the answer depends on neither the C locale nor the signedness of
// char.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Length of the run of equal characters that starts at pos. The run length selects the form of a
// specifier, as in "d" against "dddd".
int RepeatCount(std::string_view format, size_t pos) {
    size_t end = pos;
    while (end < format.size() && format[end] == format[pos]) ++end;
    return static_cast<int>(end - pos);
}

// Digits come out lowest first, so they are buffered and emitted in reverse. The width is a
// minimum: 2024 at width 3 stays "2024". The do loop makes zero print one digit, and 24 characters
// are enough for the 20 digits of the largest 64-bit value.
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

// Writes exactly two characters, so value must lie in 0..99.
void Put2(char* out, int value) {
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
}

// Reads a quoted literal starting at the quote; backslash escapes inside are honoured.
std::string QuotedLiteral(std::string_view format, size_t& pos) {
    // On return pos is just past the closing quote, so callers must not advance it themselves.
    // Formatting and parsing both use this, which keeps their view of a literal the same.
    char quote = format[pos++];
    std::string text;
    while (pos < format.size() && format[pos] != quote) {
        if (format[pos] == '\\') {
            // The escaped character is taken as it is, which lets a literal contain its own quote.
            // A backslash at the very end has nothing to escape.
            if (++pos >= format.size()) BadFormat();
        }
        text.push_back(format[pos++]);
    }
    if (pos >= format.size()) {
        throw FormatException(std::string("Cannot find a matching quote character for the character '") +
                              quote + "'.");
    }
    ++pos;
    return text;
}

// "+07:00" style (count >= 3), "+07" (2) or "+7" (1).
void AppendOffset(std::string& out, int64_t offsetTicks, int count) {
    // The sign is written apart and the size taken from the absolute value, so -03:30 gives 3 and
    // 30 and not a negative remainder. Below count 3 the minutes are left out: +05:30 shows as
    // "+05".
    out.push_back(offsetTicks < 0 ? '-' : '+');
    uint64_t minutes =
        static_cast<uint64_t>(offsetTicks < 0 ? -offsetTicks : offsetTicks) / TimeSpan::TicksPerMinute;
    AppendPadded(out, minutes / 60, count >= 2 ? 2 : 1);
    if (count >= 3) {
        out.push_back(':');
        AppendPadded(out, minutes % 60, 2);
    }
}

// The offset a DateTime shows for "z" and "K": its own zone for Utc, the local zone otherwise.
int64_t LocalOffsetOf(int64_t ticks) {
    // The ticks are taken as a local clock reading whatever their kind, so callers deal with Utc
    // values before coming here.
    return TimeZoneInfo::Local()->GetUtcOffsetFromLocal(ticks).Ticks();
}

// Walks the format once; each case appends its text and moves pos past what it used. Day, month
// and time are derived from the subject's clock ticks as given, with no zone shift, so Format must
// shift them beforehand when another clock is wanted.
std::string FormatCustom(const FormatSubject& subject, std::string_view format) {
    const int64_t ticks = subject.ticks;
    const CivilDate date = CivilFromTicks(ticks);
    const int64_t timeOfDay = ticks % TimeSpan::TicksPerDay;
    const int hour = static_cast<int>(timeOfDay / TimeSpan::TicksPerHour);
    // Day 0, 0001-01-01, is a Monday, hence the + 1: (0 + 1) % 7 = 1, which is Monday in
    // kDayNames.
    const int dayOfWeek = static_cast<int>((ticks / TimeSpan::TicksPerDay + 1) % 7);
    // No day, month or year written so far: "z" of such a format shows a time of day.
    bool timeOnly = true;
    std::string out;
    out.reserve(format.size() + 16);
    size_t pos = 0;
    while (pos < format.size()) {
        const char ch = format[pos];
        const int count = RepeatCount(format, pos);
        switch (ch) {
            case 'd':
                if (count <= 2) {
                    AppendPadded(out, static_cast<uint64_t>(date.day), count);
                } else {
                    // Three letters give the abbreviation and four or more the full name; the
                    // month case follows the same rule.
                    out += count == 3 ? kDayAbbreviations[dayOfWeek] : kDayNames[dayOfWeek];
                }
                timeOnly = false;
                pos += count;
                break;
            case 'M':
                if (count <= 2) {
                    AppendPadded(out, static_cast<uint64_t>(date.month), count);
                } else {
                    out += count == 3 ? kMonthAbbreviations[date.month - 1] : kMonthNames[date.month - 1];
                }
                timeOnly = false;
                pos += count;
                break;
            case 'y':
                if (count <= 2) {
                    // The last two digits of the year: 2005 is "5" with "y" and "05" with "yy".
                    // Longer runs write the whole year, padded to the length of the run.
                    AppendPadded(out, static_cast<uint64_t>(date.year % 100), count);
                } else {
                    AppendPadded(out, static_cast<uint64_t>(date.year), count);
                }
                timeOnly = false;
                pos += count;
                break;
            case 'h': {
                // Midnight and noon both leave 0 and are shown as 12; 13 becomes 1.
                int hour12 = hour % 12;
                AppendPadded(out, static_cast<uint64_t>(hour12 == 0 ? 12 : hour12), count >= 2 ? 2 : 1);
                pos += count;
                break;
            }
            case 'H':
                AppendPadded(out, static_cast<uint64_t>(hour), count >= 2 ? 2 : 1);
                pos += count;
                break;
            case 'm':
                AppendPadded(out, static_cast<uint64_t>(timeOfDay / TimeSpan::TicksPerMinute % 60),
                             count >= 2 ? 2 : 1);
                pos += count;
                break;
            case 's':
                AppendPadded(out, static_cast<uint64_t>(timeOfDay / TimeSpan::TicksPerSecond % 60),
                             count >= 2 ? 2 : 1);
                pos += count;
                break;
            case 'f':
            case 'F': {
                // Seven digits are the resolution of a tick, and a longer run would also index
                // kPow10 below its start.
                if (count > 7) BadFormat();
                // Digits beyond the run are cut off, not rounded: 9,999,999 ticks with "ff" give
                // 99, so the fraction never carries into the seconds already written.
                uint64_t value = static_cast<uint64_t>(ticks % TimeSpan::TicksPerSecond) / kPow10[7 - count];
                int width = count;
                if (ch == 'F') {
                    // Drops trailing zeros and narrows the width with them, so leading zeros
                    // survive: 500,000 ticks with "FFF" start as 50 at width 3 and end as 5 at
                    // width 2, written "05".
                    while (width > 0 && value % 10 == 0) {
                        value /= 10;
                        --width;
                    }
                }
                if (width > 0) {
                    AppendPadded(out, value, width);
                } else if (!out.empty() && out.back() == '.') {
                    // An empty optional fraction takes its separator with it.
                    out.pop_back();
                }
                pos += count;
                break;
            }
            case 't': {
                const char* designator = hour < 12 ? "AM" : "PM";
                if (count == 1) {
                    out.push_back(designator[0]);
                } else {
                    out += designator;
                }
                pos += count;
                break;
            }
            case 'g':
                out += "A.D.";
                pos += count;
                break;
            case 'z': {
                int64_t offset;
                // An offset the value carries itself wins over the kind and over the time-of-day
                // rule below.
                if (subject.offsetTicks) {
                    offset = *subject.offsetTicks;
                } else if (timeOnly && ticks < TimeSpan::TicksPerDay) {
                    // A time of day stored on the first day says nothing of that day's historic
                    // offset; the offset in force now is the one meant (whatever the kind, as the
                    // managed runtime does).
                    offset = TimeZoneInfo::Local()->GetUtcOffsetFromUtc(DateTime::UtcNow().Ticks()).Ticks();
                } else if (subject.kind == DateTimeKind::Utc) {
                    offset = 0;
                } else {
                    // Reached for Local and Unspecified alike: both show the offset of the local
                    // zone at this reading.
                    offset = LocalOffsetOf(ticks);
                }
                AppendOffset(out, offset, count);
                pos += count;
                break;
            }
            case 'K':
                // Unlike "z", an Unspecified value writes nothing here, which keeps the absence of
                // a zone visible in the text.
                if (subject.offsetTicks) {
                    AppendOffset(out, *subject.offsetTicks, 3);
                } else if (subject.kind == DateTimeKind::Utc) {
                    out.push_back('Z');
                } else if (subject.kind == DateTimeKind::Local) {
                    AppendOffset(out, LocalOffsetOf(ticks), 3);
                }
                // Moves by one and not by the run length, so each K in a run is handled
                // separately.
                ++pos;
                break;
            case '\'':
            case '"':
                // QuotedLiteral has already moved pos past the closing quote, so there is no step
                // here.
                out += QuotedLiteral(format, pos);
                break;
            case '\\':
                if (pos + 1 >= format.size()) BadFormat();
                out.push_back(format[pos + 1]);
                pos += 2;
                break;
            case '%':
                // A percent sign writes nothing. It makes a single specifier two characters long,
                // so that Format takes "%d" as a custom format and not as the standard "d".
                if (pos + 1 >= format.size() || format[pos + 1] == '%') BadFormat();
                ++pos;
                break;
            default:
                // Separators such as '/' and ':' end up here and are copied unchanged, independent
                // of any culture.
                out.push_back(ch);
                ++pos;
                break;
        }
    }
    return out;
}

// Custom patterns of the standard one-letter formats.
const char* StandardPattern(char letter) {
    // Serves both directions: Format writes with these patterns and ParseFields reads with them.
    // An unknown letter gives null, which both callers turn into a FormatException.
    switch (letter) {
        case 'd':
            return "MM/dd/yyyy";
        case 'D':
            return "dddd, dd MMMM yyyy";
        case 'f':
            return "dddd, dd MMMM yyyy HH:mm";
        case 'F':
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g':
            return "MM/dd/yyyy HH:mm";
        case 'G':
            return "MM/dd/yyyy HH:mm:ss";
        case 'm':
        case 'M':
            // Has no year, so a text parsed with it takes the current one in FillDefaults.
            return "MMMM dd";
        case 'o':
        case 'O':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 'r':
        case 'R':
            // The quotes matter. Unquoted, the M of GMT would be written as a month number, and
            // ParseByPattern would take the word as a zone instead of literal text.
            return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't':
            return "HH:mm";
        case 'T':
            return "HH:mm:ss";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'U':
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'y':
        case 'Y':
            return "yyyy MMMM";
        default:
            return nullptr;
    }
}

// ---- parsing ----

class Reader {
  public:
    // A forward-only cursor over the text, which must outlive it. The Match methods leave the
    // position alone when they fail, but Digits may already have consumed some digits, so a caller
    // gives up the attempt after a failed Digits.
    explicit Reader(std::string_view text) : text_(text) {}
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    bool Match(char c) {
        // The second test is needed because Peek returns '\0' at the end, which would otherwise
        // match a '\0' asked for by the format and push the position past the text.
        if (Peek() != c || AtEnd()) return false;
        ++pos_;
        return true;
    }
    bool MatchText(std::string_view word) {
        // Case-sensitive. Near the end substr returns a shorter piece, which then compares
        // unequal, so no length check is needed.
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }
    bool MatchIgnoreCase(std::string_view word) {
        // The position never passes the end, so the subtraction cannot wrap, and this check keeps
        // the loop within the text.
        if (text_.size() - pos_ < word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i) {
            if (Lower(text_[pos_ + i]) != Lower(word[i])) return false;
        }
        pos_ += word.size();
        return true;
    }
    void SkipSpaces() {
        while (!AtEnd() && IsSpace(text_[pos_])) ++pos_;
    }
    // Between min and max digits; false when fewer than min are there. A run whose value
    // would pass what a field can hold is refused before it is accumulated: a format of many
    // "y" must not wrap a long run of digits around into something that reads as a year.
    bool Digits(int min, int max, int64_t& value, int* count = nullptr) {
        // The bound is tested before multiplying: after 214748364 a 7 is accepted and gives
        // 2147483647, while an 8 is refused. SetOnce can therefore narrow the value to 32 bits
        // without loss.
        constexpr int64_t kLargest = INT32_MAX;
        value = 0;
        int digits = 0;
        while (digits < max && !AtEnd() && IsDigit(text_[pos_])) {
            const int digit = text_[pos_] - '0';
            if (value > (kLargest - digit) / 10) return false;
            value = value * 10 + digit;
            ++digits;
            ++pos_;
        }
        // Tells the caller how many places were read, which a fraction needs: "5" and "50" must
        // scale to the same ticks. It is not written when the value was refused as too large.
        if (count) *count = digits;
        return digits >= min;
    }
    // Every digit at the reading position, as the lenient parse reads a fraction of a second.
    // Up to seven digits are exact ticks. Past seven they are summed in binary floating point,
    // digit by digit, and rounded half to even to whole ticks, so that such a text lands on the
    // same tick as the managed runtime's reading of it. The result may be a whole second
    // (".99999999").
    int64_t LongFraction() {
        const size_t start = pos_;
        while (!AtEnd() && IsDigit(text_[pos_])) ++pos_;
        const std::string_view digits = text_.substr(start, pos_ - start);
        if (digits.size() <= 7) {
            uint64_t exact = 0;
            for (char c : digits) exact = exact * 10 + static_cast<uint64_t>(c - '0');
            // ".5" becomes 5 * 1,000,000 = 5,000,000 ticks. With no digits at all the index is 7,
            // the last entry of the table, and the result is 0.
            return static_cast<int64_t>(exact * kPow10[7 - digits.size()]);
        }
        double sum = 0;
        double base = 0.1;
        for (char c : digits) {
            // Kept apart from the sum so that no compiler fuses the two into one rounding.
            volatile double term = (c - '0') * base;
            sum += term;
            base *= 0.1;
        }
        // For ".99999999" the product is about 9,999,999.9 and rounds to 10,000,000, a full
        // second. TicksOf adds it as ticks, so it carries into the next second without touching
        // the other fields.
        return static_cast<int64_t>(std::nearbyint(sum * static_cast<double>(TimeSpan::TicksPerSecond)));
    }

  private:
    std::string_view text_;
    size_t pos_ = 0;
};

// A field named twice in a format must read the same both times. -1 stands for not read yet, which
// cannot clash with input because Digits yields no negative numbers.
bool SetOnce(int32_t& field, int64_t value) {
    if (field != -1 && field != value) return false;
    field = static_cast<int32_t>(value);
    return true;
}

// Reads a sign and then one or two hour digits, with minutes added for count 3. Hours up to 99
// pass here; the limit of 14 hours is enforced when the fields are resolved.
bool ReadOffset(Reader& reader, int count, int64_t& offsetTicks) {
    bool negative;
    if (reader.Match('+')) {
        negative = false;
    } else if (reader.Match('-')) {
        negative = true;
    } else {
        return false;
    }
    int64_t hours = 0, minutes = 0;
    if (count <= 2) {
        if (!reader.Digits(count, 2, hours)) return false;
    } else {
        if (!reader.Digits(1, 2, hours)) return false;
        // The result is ignored on purpose, as the colon is optional: "+07:00" and "+0700" both
        // read. "+700" does not, because the hours take "70" and leave one digit for the minutes.
        reader.Match(':');
        if (!reader.Digits(2, 2, minutes)) return false;
    }
    if (minutes >= 60) return false;
    offsetTicks = hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute;
    if (negative) offsetTicks = -offsetTicks;
    return true;
}

// A second zone mark must agree with the first on the offset. Once any mark said UTC by name, the
// flag stays set, and ResolveDateTime uses it to tell "Z" from "+00:00".
bool SetZone(ParsedFields& fields, int64_t offsetTicks, bool utc) {
    if (fields.hasZone && fields.offsetTicks != offsetTicks) return false;
    fields.hasZone = true;
    fields.offsetTicks = offsetTicks;
    fields.zoneIsUtc = fields.zoneIsUtc || utc;
    return true;
}

// Returns the index of the name found at the reading position, or -1. No name in these tables
// begins with another of the same table, so the first hit is the only possible one.
template <size_t N>
int MatchName(Reader& reader, const char* const (&names)[N]) {
    for (size_t i = 0; i < N; ++i) {
        if (reader.MatchIgnoreCase(names[i])) return static_cast<int>(i);
    }
    return -1;
}

enum class AmPm { None, Am, Pm };

// `lenient` is the free-form Parse: a seven-place optional fraction there reads every digit
// given and rounds to ticks.
bool ParseByPattern(std::string_view text, std::string_view format, DateTimeStyles styles,
                    ParsedFields& fields, bool lenient = false) {
    // Walks format and text together: each case consumes the text it stands for and moves i past
    // its specifier. A text that does not fit returns false with fields partly filled, so the
    // caller must reset them before another attempt.
    Reader reader(text);
    const bool innerWhite = HasStyle(styles, DateTimeStyles::AllowInnerWhite);
    if (HasStyle(styles, DateTimeStyles::AllowLeadingWhite)) reader.SkipSpaces();
    bool twoDigitYear = false;
    bool hour12 = false;
    AmPm amPm = AmPm::None;
    size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i];
        if (IsSpace(ch)) {
            if (innerWhite) {
                // With inner white space allowed, a space in the format matches any run of it,
                // even an empty one, so "h':'m tt" also reads "5:30PM".
                reader.SkipSpaces();
            } else if (!reader.Match(ch)) {
                return false;
            }
            ++i;
            continue;
        }
        // Extra white space is tolerated in front of every specifier too, not just where the
        // format has a space: "2024 - 1 - 5" reads like "2024-1-5".
        if (innerWhite) reader.SkipSpaces();
        const int count = RepeatCount(format, i);
        int64_t value = 0;
        switch (ch) {
            case 'g':
                if (!reader.MatchIgnoreCase("A.D.") && !reader.MatchIgnoreCase("AD")) return false;
                i += count;
                break;
            case 'y':
                if (count <= 2) {
                    // Remembered until the whole text is read, because the century is added at the
                    // end, after SetOnce has compared repeated years as written.
                    twoDigitYear = true;
                    if (!reader.Digits(count, 2, value)) return false;
                } else if (!reader.Digits(count, count, value)) {
                    return false;
                }
                if (!SetOnce(fields.year, value)) return false;
                i += count;
                break;
            case 'M':
                if (count <= 2) {
                    if (!reader.Digits(count, 2, value)) return false;
                } else {
                    // Only the form asked for is tried: "MMMM" does not accept "Jan". The index
                    // counts from 0, hence the + 1 below.
                    int index =
                        count == 3 ? MatchName(reader, kMonthAbbreviations) : MatchName(reader, kMonthNames);
                    if (index < 0) return false;
                    value = index + 1;
                }
                if (!SetOnce(fields.month, value)) return false;
                i += count;
                break;
            case 'd':
                if (count <= 2) {
                    if (!reader.Digits(count, 2, value)) return false;
                    if (!SetOnce(fields.day, value)) return false;
                } else {
                    int index =
                        count == 3 ? MatchName(reader, kDayAbbreviations) : MatchName(reader, kDayNames);
                    // The weekday does not help to find the date. It is kept so that FillDefaults
                    // can refuse a text whose weekday contradicts it.
                    if (index < 0 || !SetOnce(fields.dayOfWeek, index)) return false;
                }
                i += count;
                break;
            case 'h':
            case 'H':
            case 'm':
            case 's': {
                // A single letter takes one or two digits, while a longer run demands two.
                if (!reader.Digits(count < 2 ? 1 : 2, 2, value)) return false;
                // "h" and "H" fill the same field, and the flag below records that it needs the
                // 12-hour conversion once the designator is known.
                int32_t& field = ch == 'm' ? fields.minute : ch == 's' ? fields.second : fields.hour;
                if (!SetOnce(field, value)) return false;
                if (ch == 'h') hour12 = true;
                i += count;
                break;
            }
            case 'f':
            case 'F': {
                // Keeps 7 - digits inside kPow10, since Digits reads no more than count digits.
                if (count > 7) return false;
                if (lenient && ch == 'F' && count == 7) {
                    fields.fractionTicks = reader.LongFraction();
                    i += count;
                    break;
                }
                int digits = 0;
                // "f" demands every place, while "F" accepts anything from none up to count.
                if (!reader.Digits(ch == 'f' ? count : 0, count, value, &digits)) return false;
                // Scaled by the digits found, not by the length of the run: "25" gives 25 *
                // 100,000 = 2,500,000 ticks.
                fields.fractionTicks = value * static_cast<int64_t>(kPow10[7 - digits]);
                i += count;
                break;
            }
            case 't': {
                AmPm mark;
                // A single "t" looks at one letter only, so "A" or "p" is enough and a following
                // "M" is left for the rest of the format.
                if (count == 1) {
                    char c = Lower(reader.Peek());
                    if (c != 'a' && c != 'p') return false;
                    reader.Match(reader.Peek());
                    mark = c == 'a' ? AmPm::Am : AmPm::Pm;
                } else if (reader.MatchIgnoreCase("AM")) {
                    mark = AmPm::Am;
                } else if (reader.MatchIgnoreCase("PM")) {
                    mark = AmPm::Pm;
                } else {
                    return false;
                }
                if (amPm != AmPm::None && amPm != mark) return false;
                amPm = mark;
                i += count;
                break;
            }
            case 'z': {
                int64_t offset = 0;
                // Runs longer than three mean the same as "zzz", the longest form ReadOffset
                // knows.
                if (!ReadOffset(reader, count > 3 ? 3 : count, offset) || !SetZone(fields, offset, false)) {
                    return false;
                }
                i += count;
                break;
            }
            case 'K':
                // The zone is optional: if neither a 'Z' nor a sign follows, nothing is consumed
                // and hasZone stays as it was, which lets the styles decide later.
                if (reader.Match('Z')) {
                    if (!SetZone(fields, 0, true)) return false;
                } else if (reader.Peek() == '+' || reader.Peek() == '-') {
                    int64_t offset = 0;
                    if (!ReadOffset(reader, 3, offset) || !SetZone(fields, offset, false)) return false;
                }
                ++i;
                break;
            case '\'':
            case '"': {
                // Moves i past the literal itself, so the case ends without a step. The comparison
                // that follows is case-sensitive.
                std::string literal = QuotedLiteral(format, i);
                if (!reader.MatchText(literal)) return false;
                break;
            }
            case '\\':
                if (i + 1 >= format.size()) BadFormat();
                if (!reader.Match(format[i + 1])) return false;
                i += 2;
                break;
            case '%':
                // The same rule as in FormatCustom, so a format refused for a misplaced percent
                // sign when writing is refused when reading as well.
                if (i + 1 >= format.size() || format[i + 1] == '%') BadFormat();
                ++i;
                break;
            case '.':
                if (!reader.Match('.')) {
                    // ".F" is an optional fraction: without the separator, skip both.
                    if (i + 1 < format.size() && format[i + 1] == 'F') {
                        i += 1 + RepeatCount(format, i + 1);
                        break;
                    }
                    return false;
                }
                ++i;
                break;
            default:
                // Has to be caught as a whole word. Taken letter by letter, the G would match as a
                // literal and the M would then be read as a month.
                if (format.substr(i, 3) == "GMT") {
                    // Read as a zone name, "GMT" is UTC as "Z" is: RoundtripKind keeps it Utc.
                    if (!reader.MatchIgnoreCase("GMT") || !SetZone(fields, 0, true)) return false;
                    i += 3;
                    break;
                }
                if (!reader.Match(ch)) return false;
                ++i;
                break;
        }
    }
    if (HasStyle(styles, DateTimeStyles::AllowTrailingWhite)) reader.SkipSpaces();
    // Leftover text is a mismatch. ParseLenient depends on this: a pattern that covers just the
    // start of a text must fail so that a longer one can match.
    if (!reader.AtEnd()) return false;

    // Done after the loop because the designator may stand on either side of the hour in a format.
    if (hour12) {
        if (fields.hour > 12) {
            // The lenient parse takes a 24-hour reading marked "PM" as it stands ("13:45 PM").
            if (!lenient || amPm != AmPm::Pm) return false;
        } else if (amPm == AmPm::Pm) {
            // 1 PM becomes 13 and 12 PM stays 12; the branch below turns 12 AM into 0.
            if (fields.hour != 12) fields.hour += 12;
        } else if (fields.hour == 12) {
            // "h" without a designator reads as morning.
            fields.hour = 0;
        }
    } else if (amPm != AmPm::None && fields.hour != -1) {
        // With a 24-hour specifier the designator adds nothing but must not contradict the hour:
        // "13:00 AM" is refused. A format without an hour skips the check.
        if ((amPm == AmPm::Am && fields.hour >= 12) || (amPm == AmPm::Pm && fields.hour < 12)) return false;
    }
    if (twoDigitYear && fields.year >= 0 && fields.year < 100) {
        // The pivot is fixed: 29 becomes 2029 and 30 becomes 1930.
        fields.year += fields.year <= 29 ? 2000 : 1900;
    }
    return true;
}

// Replaces every unread date and time field and then checks the result, so TicksOf and
// DaysFromCivil may be called on the fields once this returns true.
bool FillDefaults(ParsedFields& fields, DateTimeStyles styles, ParseTarget target) {
    if (target == ParseTarget::DateTimeOffset && fields.hasZone && fields.year == -1 &&
        (fields.month != -1 || fields.day != -1)) {
        return false;  // a date without a year cannot carry an offset
    }
    // Must be recorded before the defaults below overwrite the -1 marks. ResolveDateTime uses it
    // to choose which day's offset applies to a bare time.
    fields.timeOnly = fields.year == -1 && fields.month == -1 && fields.day == -1;
    if (fields.year == -1 || fields.month == -1 || fields.day == -1) {
        DateTime now;
        if (target == ParseTarget::DateTimeOffset && fields.hasZone) {
            // Today means today at the text's own offset: at 12:00 UTC on the 5th, a time with
            // +14:00 belongs to the 6th.
            now = DateTime(DateTime::UtcNow().Ticks() + fields.offsetTicks);
        } else if (target == ParseTarget::DateTimeOffset &&
                   HasStyle(styles, DateTimeStyles::AssumeUniversal)) {
            now = DateTime::UtcNow();
        } else {
            now = DateTime::Now();
        }
        if (fields.month == -1 && fields.day == -1) {
            if (fields.year == -1) {
                if (HasStyle(styles, DateTimeStyles::NoCurrentDateDefault)) {
                    // Puts a bare time on 0001-01-01, whose ticks lie below one day;
                    // ResolveDateTime handles such values as times of day that wrap.
                    fields.year = fields.month = fields.day = 1;
                } else {
                    fields.year = now.Year();
                    fields.month = now.Month();
                    fields.day = now.Day();
                }
            } else {
                // A year alone stands for its first day.
                fields.month = 1;
                fields.day = 1;
            }
        } else {
            // The year is the current one but a missing month or day is 1. A text with just
            // "February 29" is therefore refused by ValidDate when the current year is not a leap
            // year.
            if (fields.year == -1) fields.year = now.Year();
            if (fields.month == -1) fields.month = 1;
            if (fields.day == -1) fields.day = 1;
        }
    }
    if (fields.hour == -1) fields.hour = 0;
    if (fields.minute == -1) fields.minute = 0;
    if (fields.second == -1) fields.second = 0;
    // Must come before the weekday check, because DaysFromCivil indexes its month table without a
    // check of its own.
    if (!ValidDate(fields.year, fields.month, fields.day)) return false;
    // There is no 24:00 and no leap second: 23:59:59 is the last whole second accepted.
    if (fields.hour > 23 || fields.minute > 59 || fields.second > 59) return false;
    if (fields.dayOfWeek != -1) {
        // Same numbering as in FormatCustom: 2024-01-05 is day 738,889, and 738,890 % 7 = 5, a
        // Friday.
        int actual = static_cast<int>((DaysFromCivil(fields.year, fields.month, fields.day) + 1) % 7);
        if (actual != fields.dayOfWeek) return false;
    }
    return true;
}

int64_t TicksOf(const ParsedFields& fields) {
    // The fields must have been through FillDefaults, or a remaining -1 would count as a real
    // number. The tick constants are 64-bit, so the products are computed in 64 bits.
    return DaysFromCivil(fields.year, fields.month, fields.day) * TimeSpan::TicksPerDay +
           fields.hour * TimeSpan::TicksPerHour + fields.minute * TimeSpan::TicksPerMinute +
           fields.second * TimeSpan::TicksPerSecond + fields.fractionTicks;
}

bool InRange(int64_t ticks) {
    return ticks >= DateTime::MinTicks && ticks <= DateTime::MaxTicks;
}

// The shapes Parse accepts, tried in order with white space allowed around and inside.
constexpr const char* kLenientPatterns[] = {
    "yyyy'-'M'-'d'T'H':'m':'s.FFFFFFFK",
    "yyyy'-'M'-'d'T'H':'mK",
    "yyyy'-'M'-'d H':'m':'s.FFFFFFFK",
    "yyyy'-'M'-'d H':'mK",
    "yyyy'-'M'-'d h':'m':'s.FFFFFFF tt",
    "yyyy'-'M'-'d h':'m tt",
    "yyyy'-'M'-'dK",
    "yyyy'/'M'/'d H':'m':'s.FFFFFFFK",
    "yyyy'/'M'/'d H':'mK",
    "yyyy'/'M'/'d h':'m':'s.FFFFFFF tt",
    "yyyy'/'M'/'d h':'m tt",
    "yyyy'/'M'/'d",
    "M'/'d'/'yyyy H':'m':'s.FFFFFFFK",
    "M'/'d'/'yyyy h':'m':'s.FFFFFFF tt",
    "M'/'d'/'yyyy H':'mK",
    "M'/'d'/'yyyy h':'m tt",
    "M'/'d'/'yyyy",
    "H':'m':'s.FFFFFFFK",
    "h':'m':'s.FFFFFFF tt",
    "H':'mK",
    "h':'m tt",
    "ddd, d MMM yyyy H':'m':'s GMT",
    "d MMM yyyy H':'m':'s",
    "d MMM yyyy",
    "dddd, dd MMMM yyyy HH':'mm':'ss",
    "dddd, dd MMMM yyyy",
    "MMMM d, yyyy",
    "MMMM d yyyy",
    "MMM d, yyyy",
    "MMM d yyyy",
    "yyyyMMdd'T'HHmmssK",
};

}  // namespace

// An empty format means the general one, with the offset added if the value has one. One character
// selects a standard pattern, and two or more are always custom.
std::string Format(const FormatSubject& subject, std::string_view format) {
    if (format.empty()) {
        return FormatCustom(subject, subject.offsetTicks ? "MM/dd/yyyy HH:mm:ss zzz" : "MM/dd/yyyy HH:mm:ss");
    }
    if (format.size() > 1) return FormatCustom(subject, format);
    const char letter = format[0];
    const char* pattern = StandardPattern(letter);
    if (!pattern) BadFormat();
    if (letter == 'o' || letter == 'O') {
        // The longest round-trip text is 33 characters, so the buffer has room to spare.
        char buffer[40];
        return std::string(buffer, FormatRoundTrip(subject, buffer));
    }
    FormatSubject shown = subject;
    // These patterns end in a literal "GMT" or "Z", so a value with an offset is moved to the UTC
    // clock first: 10:00 at +07:00 prints as 03:00. A value without an offset is printed with its
    // clock as it stands.
    if (subject.offsetTicks && (letter == 'r' || letter == 'R' || letter == 'u')) {
        shown.ticks = subject.ticks - *subject.offsetTicks;
        shown.offsetTicks = 0;
    } else if (letter == 'U') {
        // The full date in UTC is defined for a DateTime alone; a value with its own offset is
        // refused as a bad format.
        if (subject.offsetTicks) BadFormat();
        shown.ticks = DateTime(subject.ticks, subject.kind).ToUniversalTime().Ticks();
        shown.kind = DateTimeKind::Utc;
    }
    return FormatCustom(shown, pattern);
}

// Writes at fixed positions without pattern walking. The caller must provide at least 33 bytes; no
// terminating zero is added and the length is returned. That is 27 with no zone, 28 with "Z" and
// 33 with an offset, the same three lengths ParseRoundTripFast accepts.
size_t FormatRoundTrip(const FormatSubject& subject, char* out) {
    const int64_t ticks = subject.ticks;
    const CivilDate date = CivilFromTicks(ticks);
    const int64_t timeOfDay = ticks % TimeSpan::TicksPerDay;
    Put2(out, date.year / 100);
    Put2(out + 2, date.year % 100);
    out[4] = '-';
    Put2(out + 5, date.month);
    out[7] = '-';
    Put2(out + 8, date.day);
    out[10] = 'T';
    Put2(out + 11, static_cast<int>(timeOfDay / TimeSpan::TicksPerHour));
    out[13] = ':';
    Put2(out + 14, static_cast<int>(timeOfDay / TimeSpan::TicksPerMinute % 60));
    out[16] = ':';
    Put2(out + 17, static_cast<int>(timeOfDay / TimeSpan::TicksPerSecond % 60));
    out[19] = '.';
    int64_t fraction = ticks % TimeSpan::TicksPerSecond;
    // Filled from the right so that leading zeros come by themselves: 50 ticks give "0000050".
    for (int i = 26; i >= 20; --i) {
        out[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    size_t length = 27;
    // The value's own offset takes priority. Otherwise the kind decides, and an Unspecified value
    // ends after the fraction.
    std::optional<int64_t> offset = subject.offsetTicks;
    if (!offset) {
        if (subject.kind == DateTimeKind::Utc) {
            out[length++] = 'Z';
        } else if (subject.kind == DateTimeKind::Local) {
            offset = LocalOffsetOf(ticks);
        }
    }
    if (offset) {
        int64_t minutes = *offset / TimeSpan::TicksPerMinute;
        out[length++] = minutes < 0 ? '-' : '+';
        // The sign is already written, and Put2 cannot take a negative number.
        if (minutes < 0) minutes = -minutes;
        Put2(out + length, static_cast<int>(minutes / 60));
        out[length + 2] = ':';
        Put2(out + length + 3, static_cast<int>(minutes % 60));
        length += 5;
    }
    return length;
}

// Parses against exactly one format. A malformed format may throw, while a text that does not fit
// returns false. Because styles can be changed here, the caller must hand the changed value to the
// resolving step.
bool ParseFields(std::string_view text, std::string_view format, DateTimeStyles& styles, ParseTarget target,
                 ParsedFields& fields) {
    if (format.empty()) BadFormat();
    fields = ParsedFields();
    std::string_view pattern = format;
    if (format.size() == 1) {
        const char letter = format[0];
        const char* standard = StandardPattern(letter);
        if (!standard) BadFormat();
        pattern = standard;
        switch (letter) {
            case 'o':
            case 'O':
                // The kind follows the styles as in any parse: without RoundtripKind a "Z" or
                // an offset is converted to local time.
                if (ParseRoundTripFast(text, fields)) return FillDefaults(fields, styles, target);
                // The fast reader can fail on the zone after it has filled the date and time, and
                // SetOnce would then compare the slower parse with those leftovers.
                fields = ParsedFields();
                break;
            case 'r':
            case 'R':
            case 'u':
                // The trailing "GMT" or "Z" is a zone only for an offset value; a DateTime keeps
                // it as literal text (the clock reading as written, kind from the styles), as the
                // managed runtime does for compatibility.
                if (target == ParseTarget::DateTimeOffset) fields.hasZone = true;
                break;
            case 'U':
                if (target == ParseTarget::DateTimeOffset) BadFormat();
                // The pattern has no zone specifier, so the text is marked as zoned here. Together
                // with the added style this leads ResolveDateTime to a Utc result.
                fields.hasZone = true;
                styles = styles | DateTimeStyles::AdjustToUniversal;
                break;
            default:
                break;
        }
    }
    if (!ParseByPattern(text, pattern, styles, fields)) return false;
    return FillDefaults(fields, styles, target);
}

// Reads the exact layout FormatRoundTrip writes, by position. It checks shape and digits but not
// ranges, so a month of 13 passes here and is refused by FillDefaults.
bool ParseRoundTripFast(std::string_view text, ParsedFields& fields) {
    const size_t length = text.size();
    // Checked first, since every index used below relies on one of these lengths.
    if (length != 27 && length != 28 && length != 33) return false;
    const char* s = text.data();
    // Demands exactly count digits. The longest field has seven, so the value cannot overflow.
    auto digits = [s](size_t at, size_t count, int64_t& value) {
        value = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (!IsDigit(s[i])) return false;
            value = value * 10 + (s[i] - '0');
        }
        return true;
    };
    if (s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':' || s[19] != '.')
        return false;
    int64_t year, month, day, hour, minute, second, fraction;
    if (!digits(0, 4, year) || !digits(5, 2, month) || !digits(8, 2, day) || !digits(11, 2, hour) ||
        !digits(14, 2, minute) || !digits(17, 2, second) || !digits(20, 7, fraction)) {
        return false;
    }
    // Assigned only once the date and time have read well, but still before the zone is checked,
    // so a false result does not mean that fields is untouched.
    fields = ParsedFields();
    fields.year = static_cast<int32_t>(year);
    fields.month = static_cast<int32_t>(month);
    fields.day = static_cast<int32_t>(day);
    fields.hour = static_cast<int32_t>(hour);
    fields.minute = static_cast<int32_t>(minute);
    fields.second = static_cast<int32_t>(second);
    // Seven digits are already ticks, so no scaling is needed.
    fields.fractionTicks = fraction;
    if (length == 28) {
        if (s[27] != 'Z') return false;
        fields.hasZone = fields.zoneIsUtc = true;
    } else if (length == 33) {
        int64_t offsetHours, offsetMinutes;
        if ((s[27] != '+' && s[27] != '-') || s[30] != ':' || !digits(28, 2, offsetHours) ||
            !digits(31, 2, offsetMinutes) || offsetMinutes >= 60) {
            return false;
        }
        fields.hasZone = true;
        fields.offsetTicks = offsetHours * TimeSpan::TicksPerHour + offsetMinutes * TimeSpan::TicksPerMinute;
        if (s[27] == '-') fields.offsetTicks = -fields.offsetTicks;
    }
    return true;
}

// Settles the zone first, from the text or else from the styles, and then shifts the clock reading
// to UTC or to local time. It works on a copy because an assumed zone is written into the fields.
// The result is assigned only when true is returned.
bool ResolveDateTime(const ParsedFields& parsed, DateTimeStyles styles, DateTime& result) {
    ParsedFields fields = parsed;
    const int64_t ticks = TicksOf(fields);
    if (!InRange(ticks)) return false;  // a rounded fraction can carry past the last tick
    if (fields.hasZone && (fields.offsetTicks > kMaxOffsetTicks || fields.offsetTicks < -kMaxOffsetTicks)) {
        return false;
    }
    std::shared_ptr<const TimeZoneInfo> zone;
    // Fetched on first use because Local() takes a lock, and many texts need no zone. Holding the
    // shared_ptr keeps the reference valid even if another thread replaces the local zone
    // meanwhile.
    auto local = [&zone]() -> const TimeZoneInfo& {
        if (!zone) zone = TimeZoneInfo::Local();
        return *zone;
    };
    if (!fields.hasZone) {
        if (HasStyle(styles, DateTimeStyles::AssumeLocal)) {
            if (!HasStyle(styles, DateTimeStyles::AdjustToUniversal)) {
                // Assumed local and wanted local: the reading stands as it is and no offset is
                // looked up.
                result = DateTime(ticks, DateTimeKind::Local);
                return true;
            }
            fields.hasZone = true;
            fields.offsetTicks = local().GetUtcOffsetFromLocal(ticks).Ticks();
        } else if (HasStyle(styles, DateTimeStyles::AssumeUniversal)) {
            if (HasStyle(styles, DateTimeStyles::AdjustToUniversal)) {
                result = DateTime(ticks, DateTimeKind::Utc);
                return true;
            }
            fields.hasZone = true;
            // Assumed UTC without AdjustToUniversal still ends as local time: the zero offset
            // sends it through the conversion at the end.
            fields.offsetTicks = 0;
        } else {
            // With no zone and no assumption there is nothing to convert from, so
            // AdjustToUniversal has no effect and the reading is returned unchanged.
            result = DateTime(ticks, DateTimeKind::Unspecified);
            return true;
        }
    }
    // Applies to a zone given by name, as with "Z". A text with "+00:00" has the same offset but
    // not the flag, and goes on to become local time.
    if (HasStyle(styles, DateTimeStyles::RoundtripKind) && fields.zoneIsUtc) {
        result = DateTime(ticks, DateTimeKind::Utc);
        return true;
    }
    if (HasStyle(styles, DateTimeStyles::AdjustToUniversal)) {
        int64_t utc = ticks - fields.offsetTicks;
        // 03:00 at +07:00 on the first day gives -4 hours and wraps to 20:00.
        if (utc < 0) utc += TimeSpan::TicksPerDay;  // a time of day keeps wrapping within the day
        if (!InRange(utc)) return false;
        result = DateTime(utc, DateTimeKind::Utc);
        return true;
    }
    int64_t converted = ticks - fields.offsetTicks;
    if (ticks < TimeSpan::TicksPerDay) {
        // A bare time has no meaningful date of its own, so the offset in force now is used
        // instead of the one the zone had in year 1.
        int64_t reference = fields.timeOnly ? DateTime::Now().Ticks() : ticks;
        converted += local().GetUtcOffsetFromLocal(reference).Ticks();
        if (converted < 0) converted += TimeSpan::TicksPerDay;
    } else if (!InRange(converted)) {
        // The UTC instant lies outside the calendar and cannot be looked up, so the offset is
        // taken from the clock reading. Adding it may bring the value back into range, which is
        // checked below.
        converted += local().GetUtcOffsetFromLocal(ticks).Ticks();
    } else {
        // In the normal case the offset is looked up by instant, which is unambiguous even where a
        // local reading occurs twice.
        converted += local().GetUtcOffsetFromUtc(converted).Ticks();
    }
    if (!InRange(converted)) return false;
    result = DateTime(converted, DateTimeKind::Local);
    return true;
}

// Produces a clock reading and its offset instead of converting to local time. Both outputs are
// written only on success.
bool ResolveDateTimeOffset(const ParsedFields& fields, DateTimeStyles styles, int64_t& clockTicks,
                           int64_t& offsetTicks) {
    const int64_t ticks = TicksOf(fields);
    if (!InRange(ticks)) return false;  // a rounded fraction can carry past the last tick
    int64_t offset = fields.offsetTicks;
    if (!fields.hasZone) {
        // With no zone in the text, the offset is zero or that of the local zone at this reading;
        // AssumeLocal needs no test because it is the default.
        offset = HasStyle(styles, DateTimeStyles::AssumeUniversal)
                     ? 0
                     : TimeZoneInfo::Local()->GetUtcOffsetFromLocal(ticks).Ticks();
    }
    // Both the reading and its UTC instant must fit the calendar: 0001-01-01 00:00 at +07:00 is
    // refused, although the reading alone is valid.
    const int64_t utc = ticks - offset;
    if (!InRange(utc)) return false;
    if (offset > kMaxOffsetTicks || offset < -kMaxOffsetTicks) return false;
    if (HasStyle(styles, DateTimeStyles::AdjustToUniversal)) {
        // The instant stays the same and is restated at offset zero: 10:00 at +07:00 becomes 03:00
        // at +00:00.
        clockTicks = utc;
        offsetTicks = 0;
    } else {
        clockTicks = ticks;
        offsetTicks = offset;
    }
    return true;
}

// Tries the fixed round-trip layout and then each pattern in order, and the first that both
// matches and passes FillDefaults wins. A pattern that fits the shape but gives an impossible date
// is therefore passed over, not final.
bool ParseLenient(std::string_view text, DateTimeStyles styles, ParseTarget target, ParsedFields& fields) {
    if (ParseRoundTripFast(text, fields) && FillDefaults(fields, styles, target)) return true;
    // The wider white space rule is for matching only; FillDefaults still receives the caller's
    // own styles.
    const DateTimeStyles lenient = styles | DateTimeStyles::AllowWhiteSpaces;
    for (const char* pattern : kLenientPatterns) {
        // Each attempt starts clean, since a failed one leaves values behind that SetOnce would
        // treat as already read.
        fields = ParsedFields();
        if (ParseByPattern(text, pattern, lenient, fields, true) && FillDefaults(fields, styles, target))
            return true;
    }
    return false;
}

// Throws on combinations that contradict each other, which the resolving functions do not check:
// with both Assume styles set, for instance, ResolveDateTime would simply follow AssumeLocal.
void ValidateStyles(DateTimeStyles styles, ParseTarget target) {
    const uint32_t bits = static_cast<uint32_t>(styles);
    // The defined styles fit in the low eight bits, so any higher bit is refused.
    if (bits & ~0xFFu)
        throw ArgumentException("An undefined DateTimeStyles value is being used. (Parameter 'styles')");
    if (HasStyle(styles, DateTimeStyles::AssumeLocal) && HasStyle(styles, DateTimeStyles::AssumeUniversal)) {
        throw ArgumentException(
            "The DateTimeStyles values AssumeLocal and AssumeUniversal cannot be used together. (Parameter "
            "'styles')");
    }
    if (target == ParseTarget::DateTimeOffset) {
        if (HasStyle(styles, DateTimeStyles::NoCurrentDateDefault)) {
            throw ArgumentException(
                "The DateTimeStyles value 'NoCurrentDateDefault' is not allowed when parsing DateTimeOffset. "
                "(Parameter 'styles')");
        }
        // Leaves before the RoundtripKind check, so for an offset value that style may be combined
        // with the others; ResolveDateTimeOffset does not look at it.
        return;
    }
    if (HasStyle(styles, DateTimeStyles::RoundtripKind) &&
        (HasStyle(styles, DateTimeStyles::AssumeLocal) || HasStyle(styles, DateTimeStyles::AssumeUniversal) ||
         HasStyle(styles, DateTimeStyles::AdjustToUniversal))) {
        throw ArgumentException(
            "The DateTimeStyles value RoundtripKind cannot be used with the values AssumeLocal, "
            "AssumeUniversal or "
            "AdjustToUniversal. (Parameter 'styles')");
    }
}

}  // namespace platform::detail
