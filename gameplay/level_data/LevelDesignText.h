#pragma once
// Small text helpers shared by the level-design services (sheet cells and remote texts).
#include <string>
#include <string_view>

namespace LevelDesignText {

// Without leading and trailing blanks (spaces, tabs, line breaks).
inline std::string Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\r\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

// The text in double quotes, as the warnings show ids and suffixes.
inline std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace LevelDesignText
