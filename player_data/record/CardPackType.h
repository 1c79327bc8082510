#pragma once
// Card pack kinds, stored by number (in the player record's pack streaks among others).
#include <cstdint>

enum class CardPackType : int32_t {
    None = -1,
    Bronze = 0,
    BronzeMore = 1,
    Emerald = 2,
    EmeraldMore = 3,
    Silver = 4,
    SilverMore = 5,
    Amethyst = 6,
    Ruby = 7,
    Gold = 8,
    Rainbow = 9,
};
