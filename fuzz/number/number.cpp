// Numbers in outside text (remote config values, store prices, saved counters) and the numbers
// the game writes. The first byte picks a culture; the rest is read three ways:
// - as number text: whatever parses as a double or float writes back with "R" (and the
//   default "G") to a text that reads to the same bits; an accepted integer writes back with
//   "D" and "N0" to texts that read to the same value;
// - its first eight bytes as a double's bits and as an int64: the same round trips, plus the
//   integer's "X" text read back as hexadecimal;
// - the rest as a format for both: any format gives a text or a FormatException, never a
//   crash or an unbounded text, and never a sign on a value that rounds to zero.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/Exceptions.h"
#include "platform/text/Culture.h"
#include "platform/text/NumberFormat.h"
#include "support/FuzzCheck.h"

namespace {

using platform::CultureInfo;
using platform::NumberStyles;

constexpr NumberStyles kFloatStyles = NumberStyles::Float | NumberStyles::AllowThousands;

bool SameDouble(double a, double b) {
    return std::isnan(a) ? std::isnan(b) : std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}
bool SameSingle(float a, float b) {
    return std::isnan(a) ? std::isnan(b) : std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

void CheckDouble(double value, const CultureInfo& culture) {
    for (const char* format : {"R", "G", ""}) {
        const std::string text = platform::ToString(value, format, culture);
        double back = 0;
        FUZZ_CHECK_MSG(platform::TryParseDouble(text, back, kFloatStyles, culture) && SameDouble(back, value),
                       "double %a wrote \"%s\" with \"%s\" in \"%s\", which reads back as %a", value, text.c_str(),
                       format, culture.Name().c_str(), back);
    }
    // "G17" is not the shortest text but must still name the same double.
    if (std::isfinite(value)) {
        const std::string text = platform::ToString(value, "G17", culture);
        double back = 0;
        FUZZ_CHECK_MSG(platform::TryParseDouble(text, back, kFloatStyles, culture) && SameDouble(back, value),
                       "double %a wrote \"%s\" with G17", value, text.c_str());
    }
}

void CheckSingle(float value, const CultureInfo& culture) {
    for (const char* format : {"R", "G"}) {
        const std::string text = platform::ToString(value, format, culture);
        float back = 0;
        FUZZ_CHECK_MSG(platform::TryParseSingle(text, back, kFloatStyles, culture) && SameSingle(back, value),
                       "float %a wrote \"%s\" with \"%s\", which reads back as %a", static_cast<double>(value),
                       text.c_str(), format, static_cast<double>(back));
    }
}

void CheckInteger(int64_t value, const CultureInfo& culture) {
    int64_t back = 0;
    const std::string plain = platform::ToString(value, "D", culture);
    FUZZ_CHECK_MSG(platform::TryParseInt64(plain, back, NumberStyles::Integer, culture) && back == value,
                   "%lld wrote \"%s\"", static_cast<long long>(value), plain.c_str());
    FUZZ_CHECK(platform::ToString(value, {}, culture) == plain);
    const std::string grouped = platform::ToString(value, "N0", culture);
    FUZZ_CHECK_MSG(platform::TryParseInt64(grouped, back, NumberStyles::Number, culture) && back == value,
                   "%lld wrote \"%s\" with N0", static_cast<long long>(value), grouped.c_str());
    const std::string hex = platform::ToString(value, "X", culture);
    FUZZ_CHECK_MSG(platform::TryParseInt64(hex, back, NumberStyles::HexNumber, culture) && back == value,
                   "%lld wrote \"%s\" with X", static_cast<long long>(value), hex.c_str());
    if (value >= INT32_MIN && value <= INT32_MAX) {
        int32_t narrow = 0;
        FUZZ_CHECK(platform::TryParseInt32(plain, narrow, NumberStyles::Integer, culture) && narrow == value);
    } else {
        int32_t narrow = 0;
        FUZZ_CHECK(!platform::TryParseInt32(plain, narrow, NumberStyles::Integer, culture));
    }
}

void CheckText(std::string_view text, const CultureInfo& culture) {
    double d = 0;
    if (platform::TryParseDouble(text, d, kFloatStyles, culture)) CheckDouble(d, culture);
    float f = 0;
    if (platform::TryParseSingle(text, f, kFloatStyles, culture)) CheckSingle(f, culture);
    for (NumberStyles styles : {NumberStyles::Integer, NumberStyles::Number, NumberStyles::HexNumber,
                                NumberStyles::Any}) {
        int64_t wide = 0;
        const bool wideOk = platform::TryParseInt64(text, wide, styles, culture);
        if (wideOk) CheckInteger(wide, culture);
        int32_t narrow = 0;
        if (platform::TryParseInt32(text, narrow, styles, culture) && styles != NumberStyles::HexNumber) {
            // A text that fits 32 bits reads the same as 64 bits (hexadecimal differs: the sign bit).
            FUZZ_CHECK_MSG(wideOk && wide == narrow, "\"%.*s\" reads %d as Int32 but not as Int64",
                           static_cast<int>(text.size()), text.data(), narrow);
        }
    }
    // The throwing forms agree with the Try forms.
    int32_t narrow = 0;
    const bool ok = platform::TryParseInt32(text, narrow, NumberStyles::Integer, culture);
    try {
        FUZZ_CHECK(platform::ParseInt32(text, NumberStyles::Integer, culture) == narrow && ok);
    } catch (const platform::FormatException&) {
        FUZZ_CHECK(!ok);
    } catch (const platform::OverflowException&) {
        FUZZ_CHECK(!ok);
    }
}

// Below this, a value rounds to zero under a format without digit placeholders: each '%'
// scales by 100 and each per mille sign by 1000 before the rounding to a whole number.
double ZeroBound(std::string_view format) {
    double bound = 0.4;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%') bound /= 100;
        if (format.substr(i, 3) == "\u2030") bound /= 1000;
    }
    return bound;
}

template <class T>
void CheckFormat(T value, std::string_view format, const CultureInfo& culture) {
    try {
        const std::string text = platform::ToString(value, format, culture);
        // A precision is at most two digits and a custom format writes its own characters once:
        // the text stays within a few hundred digits plus the format's literals.
        FUZZ_CHECK_MSG(text.size() <= 1024 + 16 * format.size(), "format \"%.*s\" wrote %zu bytes",
                       static_cast<int>(format.size()), format.data(), text.size());
        // A negative value that rounds to zero is written without its sign ("#" of -0.0 is "",
        // not "-"). A text without a digit comes from a format without digit placeholders,
        // which rounds to a whole number (of hundredths or thousandths with '%' or the per
        // mille sign, each of which scales again), so a value below ZeroBound rounds to zero there. Only for formats that
        // could not write a '-' of their own. (-5 with "abc" is "-abc": the value is not zero.)
        if constexpr (std::is_floating_point_v<T>) {
            if (std::fabs(value) < ZeroBound(format) && format.find_first_of("-'\"\\") == std::string_view::npos &&
                text.find_first_of("0123456789") == std::string::npos) {
                FUZZ_CHECK_MSG(text.find('-') == std::string::npos, "%a with \"%.*s\" wrote a lone sign: \"%s\"",
                               static_cast<double>(value), static_cast<int>(format.size()), format.data(),
                               text.c_str());
            }
        }
    } catch (const platform::FormatException&) {
        // A malformed format is refused, which is the answer.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 4096) return 0;
    const auto& cultures = CultureInfo::All();
    const CultureInfo& culture = *cultures[data[0] % cultures.size()];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    CheckText(text, culture);
    if (text.size() >= 8) {
        uint64_t bits = 0;
        std::memcpy(&bits, text.data(), sizeof bits);
        const auto d = std::bit_cast<double>(bits);
        CheckDouble(d, culture);
        CheckSingle(static_cast<float>(d), culture);
        CheckInteger(static_cast<int64_t>(bits), culture);
        const std::string_view format = text.substr(8, 256);
        CheckFormat(d, format, culture);
        CheckFormat(static_cast<float>(d), format, culture);
        CheckFormat(static_cast<int64_t>(bits), format, culture);
        CheckFormat(static_cast<uint8_t>(bits), format, culture);
    }
    return 0;
}
