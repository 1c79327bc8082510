#pragma once
// UTF-8 helpers. Texts are UTF-8 everywhere in the game; these step through
// them by code point. A byte that does not start a valid sequence (overlong
// forms, surrogates and values above U+10FFFF included) reads as U+FFFD and
// counts as one code point.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class Utf8 {
  public:
    static constexpr char32_t kReplacement = 0xFFFD;

    // The code point at `pos`, moving `pos` past it. Requires pos < text.size().
    static char32_t Next(std::string_view text, size_t& pos);
    static size_t CodePointCount(std::string_view text);
    static bool IsValid(std::string_view text);
    static void Append(std::string& out, char32_t codePoint);
    static std::u32string Decode(std::string_view text);
    static std::string Encode(std::u32string_view text);
};

}  // namespace platform
