/*
 * Expands composite format strings such as "{0,8:N2}" into UTF-8 text. FormatList copies literal
 * text, parses each placeholder into an index, a width and an item format, and has the chosen
 * FormatArg render itself before padding the result. Malformed placeholders, indexes out of range
 * and output over the byte cap all end in FormatException, so a caller gets either the complete
 * text or none.
 */
#include "platform/text/Format.h"

#include "platform/engine/Exceptions.h"
#include "platform/text/Decimal.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/Utf8.h"

namespace platform {
namespace {

// Placeholder indexes and widths stop growing here, so a long run of digits cannot overflow.
constexpr int kIndexLimit = 1000000;

// Characters as the managed runtime counts them for alignment: UTF-16 code
// units, so a character beyond the basic plane (an emoji) counts as two.
size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    // Utf8::Next moves pos forward itself, so the loop has no step of its own. The letter a
    // followed by an emoji gives 1 + 2 = 3 units.
    for (size_t pos = 0; pos < text.size();) units += Utf8::Next(text, pos) >= 0x10000 ? 2 : 1;
    return units;
}

[[noreturn]] void ThrowTooLong() {
    throw FormatException("The formatted text would be over the cap of " +
                          std::to_string(kMaxFormatOutputBytes) + " bytes.");
}

[[noreturn]] void ThrowMalformed() {
    throw FormatException("Input string was not in a correct format.");
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// Empty, Bool, Char and String ignore the format and culture; the numeric kinds and Custom pass
// both on. Decimal and Custom read through object_, so the object it points to must still be alive
// when this runs.
std::string FormatArg::ToString(std::string_view format, const CultureInfo& culture) const {
    switch (kind_) {
        case Kind::Empty:
            return {};
        case Kind::Bool:
            return bool_ ? "True" : "False";
        case Kind::Char:
            return std::string(1, char_);
        case Kind::Signed: {
            // Negating after the cast to unsigned keeps the lowest int64_t defined: its magnitude,
            // 2^63, does not fit the signed type. For -5 the result is 5, and the sign travels
            // separately.
            const uint64_t magnitude =
                signed_ < 0 ? 0 - static_cast<uint64_t>(signed_) : static_cast<uint64_t>(signed_);
            return detail::FormatInteger(magnitude, signed_ < 0, bits_, format, culture);
        }
        case Kind::Unsigned:
            return detail::FormatInteger(unsigned_, false, bits_, format, culture);
        case Kind::Single:
            return platform::ToString(single_, format, culture);
        case Kind::Double:
            return platform::ToString(double_, format, culture);
        case Kind::Decimal:
            return static_cast<const Decimal*>(object_)->ToString(format, culture);
        case Kind::String:
            return std::string(text_);
        case Kind::Custom:
            return custom_(object_, format, culture);
    }
    return {};
}

std::string FormatList(const CultureInfo& culture, std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    // Only a starting guess of 8 bytes per argument; the string still grows as needed.
    out.reserve(format.size() + args.size() * 8);
    const size_t length = format.size();
    size_t pos = 0;
    while (true) {
        // Literal text up to the next placeholder.
        while (pos < length) {
            const char ch = format[pos++];
            if (ch == '}') {
                if (pos < length && format[pos] == '}') {
                    ++pos;
                } else {
                    ThrowMalformed();
                }
            } else if (ch == '{') {
                if (pos < length && format[pos] == '{') {
                    ++pos;
                } else {
                    // Steps back onto the brace so that pos == length below means only that the
                    // format is finished. Otherwise a lone opening brace at the very end would
                    // pass as a normal end instead of being malformed.
                    --pos;
                    break;
                }
            }
            out.push_back(ch);
        }
        if (pos == length) break;
        ++pos;  // the opening brace

        if (pos == length || !IsDigit(format[pos])) ThrowMalformed();
        int index = 0;
        char ch = format[pos];
        do {
            // For "{12}" the index goes 1, then 1 * 10 + 2 = 12. The loop enters each further step
            // with a value below kIndexLimit, so the result is at most 9999999 and fits an int.
            index = index * 10 + (ch - '0');
            if (++pos == length) ThrowMalformed();
            ch = format[pos];
        } while (IsDigit(ch) && index < kIndexLimit);
        // Checked before the width and item format are read, so with one argument "{5,x}" reports
        // the index, not the malformed width.
        if (static_cast<size_t>(index) >= args.size()) {
            throw FormatException(
                "Index (zero based) must be greater than or equal to zero and less than the size of the "
                "argument "
                "list.");
        }
        while (pos < length && (ch = format[pos]) == ' ') ++pos;

        bool leftJustify = false;
        int width = 0;
        if (ch == ',') {
            ++pos;
            while (pos < length && format[pos] == ' ') ++pos;
            if (pos == length) ThrowMalformed();
            ch = format[pos];
            if (ch == '-') {
                leftJustify = true;
                if (++pos == length) ThrowMalformed();
                ch = format[pos];
            }
            if (!IsDigit(ch)) ThrowMalformed();
            // Digits left over once the limit is reached make the placeholder malformed:
            // "{0,12345678}" stops at 1234567, and the 8 that follows is neither a colon nor a
            // closing brace.
            do {
                width = width * 10 + (ch - '0');
                if (++pos == length) ThrowMalformed();
                ch = format[pos];
            } while (IsDigit(ch) && width < kIndexLimit);
        }
        while (pos < length && (ch = format[pos]) == ' ') ++pos;
        if (pos == length) ThrowMalformed();

        // Stays empty both without a colon and for "{0:}", so the argument sees no difference
        // between them.
        std::string_view itemFormat;
        if (ch == ':') {
            const size_t start = ++pos;
            while (true) {
                if (pos == length) ThrowMalformed();
                ch = format[pos];
                // The first closing brace ends the item format; doubled braces are no escape here,
                // unlike in literal text.
                if (ch == '}') break;
                if (ch == '{') ThrowMalformed();
                ++pos;
            }
            itemFormat = format.substr(start, pos - start);
        } else if (ch != '}') {
            ThrowMalformed();
        }
        ++pos;  // the closing brace

        const std::string text = args[static_cast<size_t>(index)].ToString(itemFormat, culture);
        const size_t shown = Utf16Length(text);
        // Compared before subtracting, since the unsigned difference would wrap when the text is
        // wider than the field; such text is kept whole. Width 8 with "1.50" gives 8 - 4 = 4
        // spaces, placed in front, or behind for width -8.
        const size_t padding = static_cast<size_t>(width) > shown ? static_cast<size_t>(width) - shown : 0;
        // Checked before anything is appended, so no call asks for more than the cap.
        if (out.size() + padding + text.size() > kMaxFormatOutputBytes) ThrowTooLong();
        if (!leftJustify) out.append(padding, ' ');
        out += text;
        if (leftJustify) out.append(padding, ' ');
    }
    if (out.size() > kMaxFormatOutputBytes) ThrowTooLong();  // literal text after the last placeholder
    return out;
}

}  // namespace platform
