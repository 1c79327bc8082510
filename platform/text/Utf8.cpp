/*
 * Converts between UTF-8 bytes and code points, substituting kReplacement for ill-formed data
 * instead of failing. SequenceLength holds the validity rules that Next and IsValid share. Decode
 * and CodePointCount both step with Next, so their counts agree even on broken text.
 */
#include "platform/text/Utf8.h"

namespace platform {
namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the valid sequence at pos, or 0.
size_t SequenceLength(std::string_view text, size_t pos, char32_t& codePoint) {
    // The caller must keep pos below text.size(); codePoint is written only on success.
    const auto lead = static_cast<unsigned char>(text[pos]);
    size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        // The smallest value that needs this length; a lower one is an overlong form, such as C0
        // 80 for zero.
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // Subtracting pos keeps a sequence cut off at the end from being read past the text.
    if (text.size() - pos < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[pos + i]);
        if (!IsContinuation(c)) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (c & 0x3F);
    }
    // Surrogates and values past U+10FFFF are refused as well, for example F4 90 80 80, which
    // yields 0x110000.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    codePoint = value;
    return length;
}

}  // namespace

char32_t Utf8::Next(std::string_view text, size_t& pos) {
    char32_t codePoint = 0;
    const size_t length = SequenceLength(text, pos, codePoint);
    if (length == 0) {
        // Skipping a single byte lets decoding resume at the next good lead: E2 82 41 gives two
        // replacements, then "A".
        ++pos;
        return kReplacement;
    }
    pos += length;
    return codePoint;
}

size_t Utf8::CodePointCount(std::string_view text) {
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); ++count) Next(text, pos);
    return count;
}

bool Utf8::IsValid(std::string_view text) {
    char32_t codePoint = 0;
    for (size_t pos = 0; pos < text.size();) {
        const size_t length = SequenceLength(text, pos, codePoint);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

void Utf8::Append(std::string& out, char32_t c) {
    // Substituting before the length is chosen means the output is always well formed.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::u32string Utf8::Decode(std::string_view text) {
    std::u32string out;
    // A code point takes at least one byte, so this capacity is enough.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) out.push_back(Next(text, pos));
    return out;
}

std::string Utf8::Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) Append(out, c);
    return out;
}

}  // namespace platform
