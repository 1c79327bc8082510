/*
 * Walks the text byte by byte and either keeps a byte or hands it to AppendEncoded; the two public
 * functions differ in the bytes they keep and in how they write a space.
 */
#include "platform/crypto/PercentEncoding.h"

namespace platform {
namespace {

bool IsAlphaNumeric(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

void AppendEncoded(std::string& out, unsigned char c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out.push_back('%');
    // High half first: 0xC3 gives digits 12 and 3, so "%C3". The unsigned parameter keeps both
    // indexes within 0 to 15.
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 0x0F]);
}

}  // namespace

std::string PercentEncode(std::string_view text) {
    std::string out;
    // A lower bound: an encoded byte takes three characters.
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsAlphaNumeric(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(ch);
        } else {
            AppendEncoded(out, c);
        }
    }
    return out;
}

std::string EscapeUrlComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsAlphaNumeric(c) || c == '*' || c == '-' || c == '.' || c == '_') {
            out.push_back(ch);
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            AppendEncoded(out, c);
        }
    }
    return out;
}

}  // namespace platform
