/*
 * Gives colour values their names and lists the usable ones, relying on the real colours being
 * numbered from 0 without gaps.
 */
#include "gameplay/model/RuviColor.h"

#include <array>

namespace {

// Indexed by enum value, so the order must follow RuviColor: value 3 reads Coral. A missing name
// would leave a null pointer at the end.
constexpr std::array<const char*, RuviRealColorCount> kNames = {
    "Blue",    "Brown",  "Charcoal", "Coral", "Cream",  "Crimson", "Deep", "Forest", "Gray", "Green", "Lime",
    "Magenta", "Orange", "Pink",     "Plum",  "Purple", "Sky",     "Snow", "Steel",  "Teal", "Yellow"};

}  // namespace

const std::vector<RuviColor>& RuviColorKeys() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<RuviColor> keys = [] {
        std::vector<RuviColor> out;
        for (int32_t c = 0; c < RuviRealColorCount; ++c) out.push_back(static_cast<RuviColor>(c));
        out.push_back(RuviColor::Rainbow);
        return out;
    }();
    return keys;
}

std::string RuviColorName(RuviColor color) {
    auto value = static_cast<int32_t>(color);
    if (value >= 0 && value < RuviRealColorCount) return kNames[static_cast<size_t>(value)];
    if (color == RuviColor::None) return "None";
    if (color == RuviColor::Rainbow) return "Rainbow";
    return "";
}

bool IsRealRuviColor(RuviColor color) {
    auto value = static_cast<int32_t>(color);
    return value >= 0 && value < RuviRealColorCount;
}
