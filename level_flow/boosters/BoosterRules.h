#pragma once
// The arithmetic the boosters and the piece index share about whole boxes of three.
#include <cstdint>

class BoosterRules {
  public:
    // (pieces of a colour not in a box - empty slots of its open boxes) modulo 3, in 0..2: the
    // pieces of that colour left over once every box is full. Other booster rules come with the
    // boosters.
    static int32_t GetRemainder(int32_t unboxedNodes, int32_t emptySlots);
};
