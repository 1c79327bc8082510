// Durations in outside text (remote config cooldowns, event lengths, saved timers) and the
// texts the game writes. The first byte picks what the rest is:
// - top bit set: eight bytes of ticks, whose "c", "g" and "G" texts read back to the same
//   duration (with Parse and with ParseExact of the same format);
// - clear: a text, and after a line feed an optional exact format. What Parse accepts writes
//   back with "c" to a text that reads to the same duration, Parse and TryParse agree, and
//   what an exact parse accepts writes back with the same format to a text that parses again
//   to the same text (when the format's digit fields are told apart; a field given twice is
//   refused, as the managed runtime refuses it). A constant format ("c", "t", "T") overflows
//   only for a component out of range, never for a fraction of more than seven digits.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/engine/Exceptions.h"
#include "platform/time/TimeSpan.h"
#include "support/FuzzCheck.h"

namespace {

using platform::TimeSpan;

void CheckValue(TimeSpan value) {
    FUZZ_CHECK(value.ToString() == value.ToString("c"));
    for (const char* format : {"c", "g", "G"}) {
        const std::string text = value.ToString(format);
        TimeSpan back;
        FUZZ_CHECK_MSG(TimeSpan::TryParseExact(text, format, back) && back == value,
                       "%lld wrote \"%s\" with \"%s\", read back as %lld", static_cast<long long>(value.Ticks()),
                       text.c_str(), format, static_cast<long long>(back.Ticks()));
        FUZZ_CHECK_MSG(TimeSpan::TryParse(text, back) && back == value, "\"%s\" does not Parse back to %lld",
                       text.c_str(), static_cast<long long>(value.Ticks()));
    }
}

// How a custom format's fields lie. `separated`: no digit field follows a field of varying
// width ("d", "h", "m", "s" of one letter, "F...") without a literal in between; "hm" writes
// 1 h 2 min as "12", which reads back as 12 h, and the managed runtime reads it so too, so such
// formats are left out of the write-and-read-again check. `repeated`: a field is given twice
// ("s\.s"; "f" and "F" are one field), which the managed runtime refuses to parse.
struct FieldLayout {
    bool separated = true;
    bool repeated = false;
};

FieldLayout Layout(std::string_view format) {
    FieldLayout layout;
    if (format.size() <= 1) return layout;  // a standard format
    bool afterVarying = false;
    bool seen[5] = {};
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == '%') {
            ++i;
            continue;
        }
        const size_t field = std::string_view("dhmsf").find(c == 'F' ? 'f' : c);
        if (field != std::string_view::npos) {
            size_t count = 1;
            while (i + count < format.size() && format[i + count] == c) ++count;
            if (afterVarying) layout.separated = false;
            if (seen[field]) layout.repeated = true;
            seen[field] = true;
            afterVarying = c == 'F' || (c != 'f' && count == 1);
            i += count;
        } else if (c == '\\') {
            afterVarying = false;
            i += 2;
        } else if (c == '\'' || c == '"') {
            const size_t close = format.find(c, i + 1);
            if (close == std::string_view::npos) break;     // refused as malformed anyway
            afterVarying = afterVarying && close == i + 1;  // an empty literal separates nothing
            i = close + 1;
        } else {
            break;  // refused as malformed anyway
        }
    }
    return layout;
}

// The constant formats ("c", "t", "T") read at most seven fraction digits and refuse what is
// left as a format error: an overflow there is a component out of range, so the same text with
// its fraction cut to seven digits overflows too.
void CheckConstantOverflow(std::string_view text, std::string_view format) {
    if (format != "c" && format != "t" && format != "T") return;
    const size_t dot = text.rfind('.');
    if (dot == std::string_view::npos || text.find(':') > dot) return;  // no fraction after a time
    size_t end = dot + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end - dot - 1 <= 7) return;
    const std::string cut = std::string(text.substr(0, dot + 8)) + std::string(text.substr(end));
    try {
        (void)TimeSpan::ParseExact(cut, format);
    } catch (const platform::OverflowException&) {
        return;
    } catch (const platform::FormatException&) {
    }
    FUZZ_CHECK_MSG(false, "\"%.*s\" overflows with \"%.*s\" only for its fraction's length", static_cast<int>(text.size()),
                   text.data(), static_cast<int>(format.size()), format.data());
}

void CheckText(std::string_view text, std::string_view format) {
    TimeSpan value;
    const bool accepted = TimeSpan::TryParse(text, value);
    if (accepted) CheckValue(value);
    try {
        FUZZ_CHECK(TimeSpan::Parse(text) == value && accepted);
    } catch (const platform::FormatException&) {
        FUZZ_CHECK(!accepted);
    } catch (const platform::OverflowException&) {
        FUZZ_CHECK(!accepted);
    }
    if (format.empty()) return;

    TimeSpan exact;
    bool exactOk = false;
    try {
        exactOk = TimeSpan::TryParseExact(text, format, exact);
    } catch (const platform::FormatException&) {
        return;  // a malformed format is refused, which is the answer
    }
    try {
        FUZZ_CHECK(TimeSpan::ParseExact(text, format) == exact && exactOk);
    } catch (const platform::FormatException&) {
        FUZZ_CHECK(!exactOk);
    } catch (const platform::OverflowException&) {
        FUZZ_CHECK(!exactOk);
        CheckConstantOverflow(text, format);
    }
    if (!exactOk) return;
    const FieldLayout layout = Layout(format);
    FUZZ_CHECK_MSG(!layout.repeated, "\"%.*s\" read with \"%.*s\", which gives a field twice",
                   static_cast<int>(text.size()), text.data(), static_cast<int>(format.size()), format.data());
    CheckValue(exact);
    if (!layout.separated) return;
    const std::string written = exact.ToString(format);
    TimeSpan again;
    FUZZ_CHECK_MSG(TimeSpan::TryParseExact(written, format, again) && again.ToString(format) == written,
                   "\"%.*s\" with \"%.*s\" wrote \"%s\", which does not read back to itself",
                   static_cast<int>(text.size()), text.data(), static_cast<int>(format.size()), format.data(),
                   written.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 1024) return 0;
    if (data[0] & 0x80) {
        if (size < 9) return 0;
        int64_t ticks = 0;
        std::memcpy(&ticks, data + 1, sizeof ticks);
        CheckValue(TimeSpan(ticks));
        return 0;
    }
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = body.find('\n');
    CheckText(body.substr(0, split), split == std::string_view::npos ? std::string_view{} : body.substr(split + 1));
    return 0;
}
