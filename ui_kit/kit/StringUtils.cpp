/*
 * Copies the text with a tab before every line, so empty input gives a single tab.
 */
#include "ui_kit/kit/StringUtils.h"

std::string StringUtils::TabLine(const std::string& input) {
    std::string out = "\t";
    out.reserve(input.size() + 8);
    for (char c : input) {
        out += c;
        if (c == '\n') out += '\t';
    }
    return out;
}
