#pragma once
// Card rarities and the per-rarity table of the card configuration.
#include <cstdint>
#include <string>

#include "platform/json/Record.h"

// Stored by number.
enum class CardRarity : int32_t {
    Common = 0,
    UnCommon = 1,
    Rare = 2,
    Epic = 3,
    Legendary = 4,
    Secret = 5,
    Wild = 6,
};

const char* CardRarityName(CardRarity rarity);

struct CardRarityConfig {
    CardRarity type = CardRarity::Common;
    int32_t starCard = 0;
    // Stars a duplicate of this rarity pays.
    int32_t starDuplicate = 0;
    // Sprite name of the lock image of an unowned card of this rarity.
    std::string lockSprite;
};
PLATFORM_RECORD(CardRarityConfig, type, starCard, starDuplicate, lockSprite)
