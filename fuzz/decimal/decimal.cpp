// Decimal amounts in outside text (prices, revenue sums in saved records and remote values).
// The first byte picks a culture and the styles; the rest is read two ways:
// - as text: an accepted amount writes back ("G", every digit of its scale) to a text that
//   reads to the same value and the same text again, and with "G29" (trailing zeros dropped,
//   scientific when small) to a text that reads to the same value;
// - its first thirteen bytes as a Decimal's parts (96-bit integer, sign, scale): the same
//   round trips, and the rest as a format, which gives a bounded text or a FormatException.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/engine/Exceptions.h"
#include "platform/text/Culture.h"
#include "platform/text/Decimal.h"
#include "platform/text/NumberFormat.h"
#include "support/FuzzCheck.h"

namespace {

using platform::CultureInfo;
using platform::Decimal;
using platform::NumberStyles;

constexpr NumberStyles kStyles[] = {NumberStyles::Number, NumberStyles::Float, NumberStyles::Number | NumberStyles::AllowParentheses | NumberStyles::AllowTrailingSign,
                                    NumberStyles::Any};

void CheckRoundTrip(const Decimal& value, const CultureInfo& culture) {
    const std::string text = value.ToString({}, culture);
    Decimal back;
    FUZZ_CHECK_MSG(Decimal::TryParse(text, back, NumberStyles::Number, culture) && back == value,
                   "a decimal wrote \"%s\", which does not read back", text.c_str());
    FUZZ_CHECK_MSG(back.Scale() == value.Scale() && back.ToString({}, culture) == text,
                   "\"%s\" read back with scale %d, not %d", text.c_str(), back.Scale(), value.Scale());
    FUZZ_CHECK(value.ToString() == value.ToString({}, CultureInfo::InvariantCulture()));

    const std::string shortest = value.ToString("G29", culture);
    FUZZ_CHECK_MSG(Decimal::TryParse(shortest, back, NumberStyles::Float, culture) && back == value,
                   "\"%s\" (G29 of \"%s\") does not read back", shortest.c_str(), text.c_str());
    const std::string grouped = value.ToString("N28", culture);
    FUZZ_CHECK_MSG(Decimal::TryParse(grouped, back, NumberStyles::Number, culture) && back == value,
                   "\"%s\" (N28 of \"%s\") does not read back", grouped.c_str(), text.c_str());

    // Whole-number conversions agree with the text: truncation toward zero.
    const Decimal whole = Decimal::Truncate(value);
    FUZZ_CHECK(Decimal::Abs(whole) <= Decimal::Abs(value));
    FUZZ_CHECK(Decimal::Abs(value - whole) < Decimal::One);
}

void CheckFormat(const Decimal& value, std::string_view format, const CultureInfo& culture) {
    try {
        const std::string text = value.ToString(format, culture);
        FUZZ_CHECK_MSG(text.size() <= 1024 + 16 * format.size(), "format \"%.*s\" wrote %zu bytes",
                       static_cast<int>(format.size()), format.data(), text.size());
        // A negative value that rounds to zero is written without its sign: a format that writes
        // no digit rounds to a whole number, after scaling by 100 for each '%' and 1000 for each
        // per mille sign (see the number target). Only for formats that write no '-' of their own.
        int scale = 1;  // 0.4, before the scaling
        for (size_t i = 0; i < format.size() && scale <= Decimal::kMaxScale; ++i) {
            if (format[i] == '%') scale += 2;
            if (format.substr(i, 3) == "\u2030") scale += 3;
        }
        if (scale <= Decimal::kMaxScale && Decimal::Abs(value) < Decimal::FromParts(4, 0, 0, false, scale) &&
            format.find_first_of("-'\"\\") == std::string_view::npos &&
            text.find_first_of("0123456789") == std::string::npos) {
            FUZZ_CHECK_MSG(text.find('-') == std::string::npos, "\"%.*s\" wrote a lone sign: \"%s\"",
                           static_cast<int>(format.size()), format.data(), text.c_str());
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
    const NumberStyles styles = kStyles[(data[0] >> 4) % std::size(kStyles)];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    Decimal value;
    const bool accepted = Decimal::TryParse(text, value, styles, culture);
    if (accepted) CheckRoundTrip(value, culture);
    try {
        const Decimal parsed = Decimal::Parse(text, styles, culture);
        FUZZ_CHECK(accepted && parsed == value && parsed.Scale() == value.Scale());
    } catch (const platform::FormatException&) {
        FUZZ_CHECK(!accepted);
    } catch (const platform::OverflowException&) {
        FUZZ_CHECK(!accepted);
    }

    if (text.size() >= 13) {
        uint32_t words[3];
        std::memcpy(words, text.data(), sizeof words);
        const auto flags = static_cast<uint8_t>(text[12]);
        const Decimal parts = Decimal::FromParts(words[0], words[1], words[2], flags & 0x80, flags % 29);
        CheckRoundTrip(parts, culture);
        CheckFormat(parts, text.substr(13, 256), culture);
    }
    return 0;
}
