#include "level_flow/boosters/BoosterRules.h"

int32_t BoosterRules::GetRemainder(int32_t unboxedNodes, int32_t emptySlots) {
    // Wide arithmetic so extreme counts cannot overflow; a negative remainder is taken up into 0..2.
    const int64_t difference = static_cast<int64_t>(unboxedNodes) - static_cast<int64_t>(emptySlots);
    return static_cast<int32_t>(((difference % 3) + 3) % 3);
}
