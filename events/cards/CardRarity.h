#pragma once
// How rare a card is, stored by number. Wild is no card's own rarity: a pack that forces it on its
// first card guarantees a new card instead.
#include <cstdint>

enum class CardRarity : int32_t {
    Common = 0,
    UnCommon = 1,
    Rare = 2,
    Epic = 3,
    Legendary = 4,
    Secret = 5,
    Wild = 6,
};
