/*
 * Keeps the look-alike colours in two parallel arrays and finds matches by scanning them.
 * TryGetPartner answers for one pair, whichever side the colour is on, and the collecting method
 * runs it over the whole table, keeping the indices whose partner is among the given box colours.
 */
#include "gameplay/model/RuviSimilarColorPairs.h"

using C = RuviColor;

const std::array<RuviColor, RuviSimilarColorPairs::PairCount> RuviSimilarColorPairs::FirstColors = {
    C::Blue,  C::Blue, C::Coral,  C::Brown, C::Coral,   C::Coral, C::Coral, C::Cream,
    C::Cream, C::Plum, C::Deep,   C::Gray,  C::Steel,   C::Green, C::Lime,  C::Green,
    C::Pink,  C::Plum, C::Orange, C::Plum,  C::Crimson, C::Sky,   C::Sky,   C::Teal,
};

// Matched to FirstColors by position: entry 11 is Snow here and Gray there. Shifting one array
// alone would still compile but re-pair the colours.
const std::array<RuviColor, RuviSimilarColorPairs::PairCount> RuviSimilarColorPairs::SecondColors = {
    C::Forest,  C::Teal,    C::Brown, C::Crimson, C::Magenta, C::Pink,   C::Plum,  C::Snow,
    C::Yellow,  C::Crimson, C::Blue,  C::Snow,    C::Gray,    C::Forest, C::Green, C::Teal,
    C::Magenta, C::Magenta, C::Coral, C::Purple,  C::Purple,  C::Green,  C::Blue,  C::Forest,
};

bool RuviSimilarColorPairs::TryGetPartner(int32_t pairIndex, RuviColor color, RuviColor& partner) {
    partner = RuviColor::None;
    if (pairIndex < 0 || pairIndex >= PairCount) return false;
    auto i = static_cast<size_t>(pairIndex);
    if (color == FirstColors[i]) {
        partner = SecondColors[i];
        return true;
    }
    if (color == SecondColors[i]) {
        partner = FirstColors[i];
        return true;
    }
    return false;
}

void RuviSimilarColorPairs::CollectPairIndicesWithWaitingPartner(
    RuviColor color, const std::unordered_set<RuviColor>* boxColors, std::vector<int32_t>& results) {
    results.clear();
    if (!boxColors || boxColors->empty()) return;
    for (int32_t i = 0; i < PairCount; ++i) {
        RuviColor partner = RuviColor::None;
        // Gray with boxes of Snow and Steel yields 11 (Gray is first) and 12 (Gray is second).
        if (TryGetPartner(i, color, partner) && boxColors->count(partner)) results.push_back(i);
    }
}
