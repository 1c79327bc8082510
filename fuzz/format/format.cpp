// Composite formats from outside (localized texts from the tables and remote config, whose
// placeholders a translator or a server writes). The first byte picks a culture; the rest is
// a format, and after a line feed a text that joins the arguments. Any format gives a text
// within the output cap or a FormatException; a placeholder writes what the argument's own
// ToString writes; doubled braces write one; and a width pads a text to that many UTF-16
// units (an emoji takes two), never cutting it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Exceptions.h"
#include "platform/text/Culture.h"
#include "platform/text/Decimal.h"
#include "platform/text/Format.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/Utf8.h"
#include "support/FuzzCheck.h"

namespace {

using platform::CultureInfo;
using platform::FormatArg;

size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    for (char32_t c : platform::Utf8::Decode(text)) units += c > 0xFFFF ? 2 : 1;
    return units;
}

// A placeholder of one argument with an item format writes the argument's own text for it.
template <class T>
void CheckItem(const CultureInfo& culture, std::string_view itemFormat, const T& value) {
    std::string expected;
    try {
        expected = platform::ToString(value, itemFormat, culture);
    } catch (const platform::FormatException&) {
        return;
    }
    const std::string format = "{0:" + std::string(itemFormat) + "}";
    std::string got;
    try {
        got = platform::Format(culture, format, value);
    } catch (const platform::FormatException& e) {
        FUZZ_CHECK_MSG(false, "\"%s\" refused although the item format writes \"%s\": %s", format.c_str(),
                       expected.c_str(), e.what());
    }
    FUZZ_CHECK_MSG(got == expected, "\"%s\" wrote \"%s\", the value's own text is \"%s\"", format.c_str(),
                   got.c_str(), expected.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 8 * 1024) return 0;
    const auto& cultures = CultureInfo::All();
    const CultureInfo& culture = *cultures[data[0] % cultures.size()];
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = body.find('\n');
    const std::string_view format = body.substr(0, split);
    const std::string_view text = split == std::string_view::npos ? std::string_view{} : body.substr(split + 1);

    // Every kind of argument, some from the input.
    const platform::Decimal price = platform::Decimal::FromParts(1999, 0, 0, false, 2);
    const std::optional<int> none;
    const FormatArg args[] = {
        FormatArg(text),       FormatArg(int32_t{-42}), FormatArg(uint64_t{18446744073709551615ULL}),
        FormatArg(-0.0),       FormatArg(2.5f),         FormatArg(1.0 / 3.0),
        FormatArg(price),      FormatArg(true),         FormatArg('x'),
        FormatArg(nullptr),    FormatArg(none),         FormatArg(int64_t{INT64_MIN}),
    };
    try {
        const std::string out = platform::FormatList(culture, format, args);
        FUZZ_CHECK_MSG(out.size() <= platform::kMaxFormatOutputBytes, "%zu bytes written", out.size());
        if (format.find_first_of("{}") == std::string_view::npos) FUZZ_CHECK(out == format);
    } catch (const platform::FormatException&) {
        // A malformed format, a missing argument or a text over the cap: refused, the answer.
    }

    // Doubled braces write one: the format that escapes every brace of a text writes the text.
    std::string escaped;
    for (char c : body) {
        escaped += c;
        if (c == '{' || c == '}') escaped += c;
    }
    FUZZ_CHECK(platform::FormatList(culture, escaped, args) == body);

    // A width pads to that many UTF-16 units and never cuts the text.
    if (platform::Utf8::IsValid(text) && !format.empty()) {
        const int width = static_cast<unsigned char>(format[0]) % 64;
        const size_t units = Utf16Length(text);
        for (int sign : {1, -1}) {
            const std::string padded = platform::Format(culture, "{0," + std::to_string(sign * width) + "}", text);
            FUZZ_CHECK_MSG(Utf16Length(padded) == std::max(units, static_cast<size_t>(width)),
                           "\"%.*s\" padded to %d is %zu units long", static_cast<int>(text.size()), text.data(),
                           sign * width, Utf16Length(padded));
            FUZZ_CHECK(sign > 0 ? padded.ends_with(text) : padded.starts_with(text));
        }
    }

    // The item format, when it has no brace, is the argument's own format.
    if (format.size() <= 256 && format.find_first_of("{}") == std::string_view::npos) {
        CheckItem(culture, format, -0.0);
        CheckItem(culture, format, 1.0 / 3.0);
        CheckItem(culture, format, int64_t{-1234567});
        CheckItem(culture, format, 2.5f);
    }
    return 0;
}
