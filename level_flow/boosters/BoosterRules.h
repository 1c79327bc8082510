#pragma once
// The arithmetic the boosters and the piece index share about whole boxes of three.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "gameplay/model/RuviColor.h"

class BoosterRules {
  public:
    // (pieces of a colour not in a box - empty slots of its open boxes) modulo 3, in 0..2: the
    // pieces of that colour left over once every box is full. Other booster rules come with the
    // boosters.
    static int32_t GetRemainder(int32_t unboxedNodes, int32_t emptySlots);

    // The easiest colour for a new box: among colours other than None and Rainbow whose ascending
    // priority list holds reserved(c) + 3 entries, one with the smallest sum of the entries at
    // reserved(c), reserved(c) + 1 and reserved(c) + 2. Ties go to the colour at
    // randomIndex(number of tied colours) among them in list order (an index outside the range is
    // clamped into it). None when no colour qualifies.
    static RuviColor ChooseEasiestBoxColor(const std::map<RuviColor, std::vector<int32_t>>& priorityLists,
                                           const std::function<int32_t(RuviColor)>& reserved,
                                           const std::function<int32_t(int32_t)>& randomIndex);
};
