// Dates and times in outside text (saved timestamps, server answers, remote config times) and
// the texts the game writes, on a fixed device clock. The first byte picks the local zone (fixed offsets east and west
// of UTC, and a zone with a historic offset of seconds when the system has its data) and the
// parse styles. Its top bit picks what the rest is:
// - set: nine bytes of a value (ticks, then an offset and a kind), whose "o" text reads back
//   to the same value exactly (DateTime and DateTimeOffset), whose "s" and "u" texts read
//   back to the same second, and whose binary form reads back to the same instant;
// - clear: a text, and after a line feed an optional exact format. What the lenient parses
//   accept writes back with "o" to a text that reads to the same value; what an exact parse
//   accepts (with styles that do not convert, and a format whose digit fields are told apart)
//   writes back with the same format to a text that parses again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/engine/Exceptions.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "platform/time/TimeZoneInfo.h"
#include "support/FuzzCheck.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DateTimeOffset;
using platform::DateTimeStyles;
using platform::TimeSpan;
using platform::TimeZoneInfo;

std::shared_ptr<const TimeZoneInfo> g_zones[6];
size_t g_zoneCount = 0;

constexpr DateTimeStyles kStyles[] = {
    DateTimeStyles::None,
    DateTimeStyles::RoundtripKind,
    DateTimeStyles::AllowWhiteSpaces,
    DateTimeStyles::AdjustToUniversal,
    DateTimeStyles::AssumeUniversal,
    DateTimeStyles::AssumeLocal | DateTimeStyles::AllowWhiteSpaces,
};

constexpr int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;

std::string Describe(DateTime value) {
    return std::to_string(value.Ticks()) + " " + platform::DateTimeKindName(value.Kind());
}

// The "o" text names the value exactly: its ticks and its kind (a Local value by its offset,
// read back in the same zone).
void CheckDateTime(DateTime value) {
    const std::string o = value.ToString("o");
    DateTime back;
    FUZZ_CHECK_MSG(DateTime::TryParseRoundTrip(o, back) && back.Ticks() == value.Ticks() &&
                       back.Kind() == value.Kind(),
                   "%s wrote \"%s\", read back as %s", Describe(value).c_str(), o.c_str(),
                   Describe(back).c_str());
    FUZZ_CHECK(DateTime::TryParseExact(o, "o", DateTimeStyles::RoundtripKind, back) &&
               back.Ticks() == value.Ticks() && back.Kind() == value.Kind());

    // "s" and "u" drop the fraction; both are read back as the same clock reading ("u" keeps
    // its "Z" as literal text in a DateTime).
    const int64_t second = value.Ticks() - value.Ticks() % kTicksPerSecond;
    for (const char* format : {"s", "u"}) {
        const std::string text = value.ToString(format);
        FUZZ_CHECK_MSG(DateTime::TryParseExact(text, format, DateTimeStyles::None, back) && back.Ticks() == second,
                       "%s wrote \"%s\" with \"%s\", read back as %s", Describe(value).c_str(), text.c_str(),
                       format, Describe(back).c_str());
    }

    // The binary form keeps the instant; a Local value is stored by its UTC ticks.
    DateTime binary;
    try {
        binary = DateTime::FromBinary(value.ToBinary());
    } catch (const platform::ArgumentException&) {
        FUZZ_CHECK_MSG(false, "%s: its binary form does not read back", Describe(value).c_str());
    }
    FUZZ_CHECK(binary.Kind() == value.Kind());
    if (value.Kind() != DateTimeKind::Local) FUZZ_CHECK(binary.Ticks() == value.Ticks());
}

void CheckOffset(const DateTimeOffset& value) {
    const std::string o = value.ToString("o");
    DateTimeOffset back;
    FUZZ_CHECK_MSG(DateTimeOffset::TryParseExact(o, "o", DateTimeStyles::None, back) && back.EqualsExact(value),
                   "an offset value wrote \"%s\", read back as %s", o.c_str(), back.ToString("o").c_str());
    FUZZ_CHECK(DateTimeOffset::TryParse(o, back) && back.EqualsExact(value));
    // "u" and "r" show the UTC instant to the second, which DateTimeOffset reads as UTC.
    const int64_t second = value.UtcTicks() - value.UtcTicks() % kTicksPerSecond;
    for (const char* format : {"u", "r"}) {
        const std::string text = value.ToString(format);
        FUZZ_CHECK_MSG(DateTimeOffset::TryParseExact(text, format, DateTimeStyles::None, back) &&
                           back.UtcTicks() == second,
                       "\"%s\" (%s) does not read back to its instant", text.c_str(), format);
    }
}

void CheckValueBytes(const uint8_t* data) {
    uint64_t raw = 0;
    std::memcpy(&raw, data, sizeof raw);
    const auto ticks = static_cast<int64_t>(raw % (static_cast<uint64_t>(DateTime::MaxTicks) + 1));
    const uint8_t extra = data[8];
    const auto kind = static_cast<DateTimeKind>(extra % 3);
    CheckDateTime(DateTime(ticks, kind));

    // An offset of whole minutes within +/-14:00, where the instant stays inside the range.
    const int minutes = static_cast<int>(extra) * 7 % (2 * 14 * 60 + 1) - 14 * 60;
    const int64_t utc = ticks - minutes * TimeSpan::TicksPerMinute;
    if (utc >= 0 && utc <= DateTime::MaxTicks) {
        CheckOffset(DateTimeOffset(ticks, TimeSpan(minutes * TimeSpan::TicksPerMinute)));
    }
}

// Whether what a custom format writes names its value unambiguously, so that it can be read
// back field by field. The managed runtime reads its own text back differently, and so does
// this one, when:
// - a digit field follows a field of varying width ("y", "M", "d", "h", "H", "m", "s" of one
//   letter, "F...", "z", "zz", "K") without a separator in between: "Hm" writes 1:02 as "12",
//   which reads back as 12:00. A literal digit ("m0") does not separate (the field takes it),
//   nor does white space when the styles let it match nothing or skip it at the start (an
//   empty "F" before it leaves the white space first, and the next digits go to the "F");
// - an "F" field follows text ending in a dot other than a bare '.': an "F" that writes
//   nothing takes the dot before it away, and only a bare '.' may be missing on reading (the
//   era "A.D." is written "A.D" before an empty "FFF");
// - a designator is given without an hour ("Kt"): it is written from an hour the text does
//   not hold, and read as nothing;
// - a field is given twice ("yyyyyymmyy"): the reading checks the two agree, and a two-digit
//   year is only widened after that check, so the text the format writes is refused;
// - the format has "z" or "zz", which write the offset without its minutes, or a bare "Z" or
//   "GMT": a parse reads them as UTC and converts, while writing shows them as literal text
//   ("GMT" even as 'G', a month and 'T').
bool Rereadable(std::string_view format, DateTimeStyles styles) {
    if (format.size() <= 1) return true;  // a standard format
    const bool whiteMayVanish = HasStyle(styles, DateTimeStyles::AllowInnerWhite) ||
                                HasStyle(styles, DateTimeStyles::AllowLeadingWhite);
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto isWhite = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    bool afterVarying = false;
    bool endsInDot = false;  // what was written last may end in a dot that is not a bare '.'
    std::string seen;        // the fields met so far ('H' as 'h', 'F' as 'f')
    bool ambiguous = false;
    // A literal text: a digit right after a varying field is read as the field's; white space
    // may not separate.
    const auto literal = [&](std::string_view text) {
        if (text.empty()) return;  // an empty literal separates nothing
        if (afterVarying && isDigit(text.front())) ambiguous = true;
        bool allWhite = true;
        for (char c : text) allWhite = allWhite && isWhite(c);
        if (!(allWhite && whiteMayVanish)) afterVarying = false;
    };
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        const auto lower = [&](size_t k) { return static_cast<char>(format[k] | 0x20); };
        if (c == 'Z' || (format.size() - i >= 3 && lower(i) == 'g' && lower(i + 1) == 'm' && lower(i + 2) == 't')) {
            return false;
        }
        if (c == '%') {
            ++i;
            continue;
        }
        if (std::string_view("yMdhHmsfFzKtg").find(c) != std::string_view::npos) {
            size_t count = 1;
            while (i + count < format.size() && format[i + count] == c) ++count;
            const bool digits = std::string_view("yhHmsfF").find(c) != std::string_view::npos ||
                                ((c == 'M' || c == 'd') && count <= 2);
            if (afterVarying && (digits || c == 'z' || c == 'K')) return false;
            if (c == 'z' && count < 3) return false;  // "z" and "zz" drop the offset's minutes
            if (c == 'F' && endsInDot) return false;
            // "d"/"dd" (the day) and "ddd"/"dddd" (its name) are different fields.
            const char field = c == 'H' ? 'h' : c == 'F' ? 'f' : (c == 'd' && count > 2) ? 'w' : c;
            if (seen.find(field) != std::string::npos) return false;
            seen.push_back(field);
            afterVarying = (digits && c != 'f' && count == 1) || c == 'F' || (c == 'z' && count < 3) || c == 'K';
            endsInDot = c == 'g';  // "A.D."
            i += count;
        } else if (c == '\\') {
            if (i + 1 < format.size()) {
                literal(format.substr(i + 1, 1));
                endsInDot = format[i + 1] == '.';
            }
            i += 2;
        } else if (c == '\'' || c == '"') {
            const size_t close = format.find(c, i + 1);
            if (close == std::string_view::npos) return true;  // refused as malformed anyway
            const std::string_view text = format.substr(i + 1, close - i - 1);
            literal(text);
            if (!text.empty()) endsInDot = text.back() == '.';
            i = close + 1;
        } else {
            literal(format.substr(i, 1));  // any other character is written as it stands
            endsInDot = false;             // a bare '.' may be missing before an empty "F"
            ++i;
        }
        if (ambiguous) return false;
    }
    // A designator without an hour field: it is written from the value's hour, which the text
    // does not hold, and read as nothing ("P" alone reads as midnight).
    if (seen.find('t') != std::string::npos && seen.find('h') == std::string::npos) return false;
    return true;
}

void CheckText(std::string_view text, std::string_view format, DateTimeStyles styles) {
    DateTime value;
    const bool accepted = DateTime::TryParse(text, value, styles);
    if (accepted) CheckDateTime(value);
    try {
        const DateTime parsed = DateTime::Parse(text, styles);
        FUZZ_CHECK(accepted && parsed.Ticks() == value.Ticks() && parsed.Kind() == value.Kind());
    } catch (const platform::FormatException&) {
        FUZZ_CHECK(!accepted);
    }

    DateTimeOffset offset;
    if (DateTimeOffset::TryParse(text, offset, styles)) CheckOffset(offset);

    if (format.empty()) return;
    // An exact parse, then the value written with the same format must parse again to a value
    // that writes the same text: the format's fields survive their own text. Not with styles
    // that convert a text without a zone (AssumeUniversal, AdjustToUniversal): the text written
    // shows the converted reading, which the next parse converts again.
    const bool converts = HasStyle(styles, DateTimeStyles::AssumeUniversal) ||
                          HasStyle(styles, DateTimeStyles::AdjustToUniversal);
    DateTime exact;
    if (!converts && Rereadable(format, styles) && DateTime::TryParseExact(text, format, styles, exact)) {
        std::string written;
        try {
            written = exact.ToString(format);
        } catch (const platform::FormatException&) {
            return;  // a format that parses but cannot write (a parse-only shape)
        }
        DateTime again;
        FUZZ_CHECK_MSG(DateTime::TryParseExact(written, format, styles, again) && again.ToString(format) == written,
                       "\"%.*s\" with \"%.*s\" wrote \"%s\", which does not read back to itself",
                       static_cast<int>(text.size()), text.data(), static_cast<int>(format.size()), format.data(),
                       written.c_str());
    }
    DateTimeOffset exactOffset;
    if (DateTimeOffset::TryParseExact(text, format, styles, exactOffset)) {
        // The "o" text keeps every field of whatever was read.
        CheckOffset(exactOffset);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A text without a date takes today's: a fixed today, so that a finding replays the same.
    platform::DeviceClock::SetUtcNow(DateTime(2024, 2, 29, 13, 45, 30, DateTimeKind::Utc));
    g_zones[g_zoneCount++] = TimeZoneInfo::Utc();
    for (int minutes : {7 * 60, -(3 * 60 + 30), 14 * 60, -12 * 60}) {
        g_zones[g_zoneCount++] = TimeZoneInfo::CreateFixed(TimeSpan(minutes * TimeSpan::TicksPerMinute));
    }
    // A zone whose history has an offset with seconds (+07:06:30 before 1911), when the system
    // has the data; never the machine's own zone.
    if (access("/usr/share/zoneinfo/Asia/Ho_Chi_Minh", R_OK) == 0) {
        setenv("TZ", "Asia/Ho_Chi_Minh", 1);
        TimeZoneInfo::ClearCachedData();
        g_zones[g_zoneCount++] = TimeZoneInfo::System();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 1024) return 0;
    TimeZoneInfo::SetLocal(g_zones[data[0] % g_zoneCount]);
    const DateTimeStyles styles = kStyles[(data[0] >> 3) % std::size(kStyles)];
    try {
        if (data[0] & 0x80) {
            if (size >= 10) CheckValueBytes(data + 1);
        } else {
            const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
            const size_t split = body.find('\n');
            const std::string_view text = body.substr(0, split);
            const std::string_view format = split == std::string_view::npos ? std::string_view{} : body.substr(split + 1);
            CheckText(text, format, styles);
        }
    } catch (const platform::ArgumentException& e) {
        FUZZ_CHECK_MSG(false, "ArgumentException escaped: %s", e.what());
    }
    return 0;
}
