#pragma once
// Character properties the game needs beyond what the regex classes give: whether a code point
// is a letter of any script (the letter categories of the Unicode character database, so the
// Cyrillic "в" and the Arabic "إ" are letters while currency signs such as "₨", "৳" or "﷼",
// which sit inside letter blocks, are not).
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class Unicode {
  public:
    static bool IsLetter(char32_t codePoint);
    // Whether the last code point of a UTF-8 text is a letter; false for the empty text. An
    // ill-formed tail reads as U+FFFD, which is no letter.
    static bool EndsWithLetter(std::string_view utf8);
    // White space as text trimming treats it: U+0009..U+000D, U+0020, U+0085, U+00A0, U+1680,
    // U+2000..U+200A, U+2028, U+2029, U+202F, U+205F and U+3000 (the no-break spaces of store
    // price texts included).
    static bool IsWhiteSpace(char32_t codePoint);
    // The text without white space at either end.
    static std::string Trim(std::string_view utf8);
    // Empty, or white space only.
    static bool IsNullOrWhiteSpace(std::string_view utf8);
    // Length in UTF-16 code units, the length the game's logs report.
    static size_t Utf16Length(std::string_view utf8);
};

}  // namespace platform
