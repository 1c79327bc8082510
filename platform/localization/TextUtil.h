/*
 * Folds only A to Z, independent of the C locale, and leaves other bytes alone, so UTF-8 text
 * passes through unchanged; EqualsIgnoreCase() compares in place through the same per-character
 * fold.
 */
#pragma once
// Small ASCII text helpers shared by the localization sources (internal).
#include <string>
#include <string_view>

namespace platform {

inline char ToLowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ToLowerAscii(c);
    return out;
}

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
    }
    return true;
}

}  // namespace platform
