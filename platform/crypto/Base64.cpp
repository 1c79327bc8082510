/*
 * Turns bytes into base64 text and back, with one encoder and one decoder shared by the standard
 * and the URL form. The encoder takes its alphabet as a parameter, while the decoder looks
 * characters up in a table built at compile time that covers both alphabets. The decoder collects
 * symbols in groups of four and checks length and padding only once the whole text has been read.
 */
#include "platform/crypto/Base64.h"

#include <array>

namespace platform {
namespace {

constexpr char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrl[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The markers are negative so that they cannot collide with the symbol values 0 to 63.
constexpr int8_t kInvalid = -1;
constexpr int8_t kSpace = -2;
constexpr int8_t kPad = -3;

// One table for both alphabets: the URL decoder takes both, and the standard
// decoder checks the two URL-only characters itself.
constexpr std::array<int8_t, 256> MakeTable() {
    std::array<int8_t, 256> table{};
    for (auto& entry : table) entry = kInvalid;
    for (int i = 0; i < 64; ++i) {
        table[static_cast<uint8_t>(kStandard[i])] = static_cast<int8_t>(i);
        table[static_cast<uint8_t>(kUrl[i])] = static_cast<int8_t>(i);
    }
    for (char c : {' ', '\t', '\r', '\n', '\f', '\v'}) table[static_cast<uint8_t>(c)] = kSpace;
    table[static_cast<uint8_t>('=')] = kPad;
    return table;
}
constexpr auto kTable = MakeTable();

std::string Encode(ByteView data, const char* alphabet, bool padding) {
    std::string out;
    // Rounds up to whole groups: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // Three bytes form 24 bits, read as four 6-bit indexes from the top: 4D 61 6E gives 19,
        // 22, 5, 46, which is "TWFu".
        const uint32_t block = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
        out.push_back(alphabet[(block >> 18) & 63]);
        out.push_back(alphabet[(block >> 12) & 63]);
        out.push_back(alphabet[(block >> 6) & 63]);
        out.push_back(alphabet[block & 63]);
    }
    const size_t rest = data.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits: a single 4D gives indexes 19 and 16, so "TQ", or
        // "TQ==" with padding.
        uint32_t block = uint32_t{data[i]} << 16;
        if (rest == 2) block |= uint32_t{data[i + 1]} << 8;
        out.push_back(alphabet[(block >> 18) & 63]);
        out.push_back(alphabet[(block >> 12) & 63]);
        if (rest == 2) out.push_back(alphabet[(block >> 6) & 63]);
        if (padding) out.append(rest == 1 ? "==" : "=");
    }
    return out;
}

[[noreturn]] void Malformed(const char* decoder, const std::string& why) {
    throw FormatException(std::string(decoder) + ": the input is not valid base64 (" + why + ")");
}

Bytes Decode(std::string_view text, bool urlForm) {
    const char* name = urlForm ? "Base64UrlDecode" : "Base64Decode";
    Bytes out;
    // The extra 2 covers the bytes of an unpadded last group, which the division drops.
    out.reserve(text.size() / 4 * 3 + 2);
    uint32_t block = 0;
    size_t symbols = 0;  // data characters
    size_t pads = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        const int8_t value = kTable[c];
        if (value == kSpace) continue;
        if (value == kPad) {
            ++pads;
            continue;
        }
        if (value == kInvalid || (!urlForm && (c == '-' || c == '_'))) {
            Malformed(name, "character " + std::to_string(c) + " at " + std::to_string(i));
        }
        // Padding is only counted when met, so this check is what keeps "=" at the end; white
        // space may still stand between or after the signs.
        if (pads > 0) Malformed(name, "data after padding at " + std::to_string(i));
        block = (block << 6) | static_cast<uint32_t>(value);
        if (++symbols % 4 == 0) {
            out.push_back(static_cast<uint8_t>(block >> 16));
            out.push_back(static_cast<uint8_t>(block >> 8));
            out.push_back(static_cast<uint8_t>(block));
            block = 0;
        }
    }
    const size_t tail = symbols % 4;
    if (tail == 1) Malformed(name, "one character too many");
    // Adds the padding left out: 2 symbols with no "=" or with one both end up with 2. Surplus
    // signs are not forgiven: 3 symbols with "==" make 5 characters, are filled up to 8, and fail
    // the comparison below.
    if (urlForm) pads += (4 - (symbols + pads) % 4) % 4;
    const size_t needed = tail == 0 ? 0 : 4 - tail;
    if (pads != needed) Malformed(name, "length or padding");
    // Two symbols carry 12 bits for one byte, three carry 18 bits for two, and the spare low bits
    // are dropped. "TQ==" gives 19 * 64 + 16 = 1232, and 1232 >> 4 is 77, the byte 4D.
    if (tail == 2) {
        out.push_back(static_cast<uint8_t>(block >> 4));
    } else if (tail == 3) {
        out.push_back(static_cast<uint8_t>(block >> 10));
        out.push_back(static_cast<uint8_t>(block >> 2));
    }
    return out;
}

}  // namespace

std::string Base64Encode(ByteView data, bool padding) {
    return Encode(data, kStandard, padding);
}
std::string Base64Encode(std::string_view text, bool padding) {
    return Encode(AsBytes(text), kStandard, padding);
}
Bytes Base64Decode(std::string_view text) {
    return Decode(text, false);
}

std::string Base64UrlEncode(ByteView data, bool padding) {
    return Encode(data, kUrl, padding);
}
std::string Base64UrlEncode(std::string_view text, bool padding) {
    return Encode(AsBytes(text), kUrl, padding);
}
Bytes Base64UrlDecode(std::string_view text) {
    return Decode(text, true);
}

}  // namespace platform
