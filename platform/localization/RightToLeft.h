#pragma once
// Right-to-left fixing for a text renderer that only lays glyphs out left to right.
//
// Each line that holds a right-to-left letter (Hebrew, Arabic and neighbouring scripts) is put in
// visual order by reversing it code point by code point, except for what must keep reading
// left to right:
//   - runs of left-to-right letters and digits (Latin words, "12:30", Arabic-Indic digits), with
//     the spaces and punctuation between them;
//   - braces with their content ("{[PARAM_0]}", "{0:D2}"), so parameters still fill in after;
//   - rich-text tags ("<color=#f00>"); a matched opening and closing pair trade places, so the
//     reversed text still opens before it closes.
// Mirrored characters ("()", "[]", "«»") are swapped. Lines are split at line breaks and at the
// two characters backslash and n (written in tables for a line break); line order is kept.
// Lines with no right-to-left letter are left as they are. No shaping: Arabic letters keep their
// isolated forms, as the font gives them.
#include <string>
#include <string_view>

namespace platform {

std::string FixRightToLeft(std::string_view text);

// True for a code point of a right-to-left script (digits of those scripts excluded).
bool IsRightToLeftLetter(char32_t codePoint);

}  // namespace platform
