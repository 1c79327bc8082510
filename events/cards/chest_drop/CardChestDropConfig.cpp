/*
 * Each lookup walks its table from front to back and compares the key with a field of the entry,
 * so tables may have gaps or be in another order.
 */
#include "events/cards/chest_drop/CardChestDropConfig.h"

CardRarity StarDropChestData::MapStarToRarity(int32_t star) {
    switch (star) {
        case 2:
            return CardRarity::UnCommon;
        case 3:
            return CardRarity::Rare;
        case 4:
            return CardRarity::Epic;
        case 5:
            return CardRarity::Legendary;
        default:
            return CardRarity::Common;
    }
}

const ChestDropTierData& CardChestDropConfig::FindTierData(int32_t tierIndex) const {
    // Static because a reference to it is returned, also by the getters built on this lookup; a
    // local tier would be gone before the caller read it.
    static const ChestDropTierData none{};
    for (const ChestDropTierData& tier : dataTier)
        if (tier.tierIndex == tierIndex) return tier;
    return none;
}

const StarDropChestData* CardChestDropConfig::GetTierByStar(int32_t starLevel) const {
    // The pointer leads into dropChestDatas, so it holds only until that vector is changed or
    // destroyed.
    for (const StarDropChestData& chest : dropChestDatas)
        if (chest.StarLevel() == starLevel) return &chest;
    return nullptr;
}

std::string CardChestDropConfig::GetSkinForStarLevel(int32_t starLevel) const {
    for (const ChestDropStarSkin& skin : starSkins)
        if (skin.starLevel == starLevel) return skin.skinName;
    return {};
}

float CardChestDropConfig::GetRatioNewCardConfig(CardRarity rarity) const {
    for (const ChestDropNewCardRatio& entry : newCardRatioByRarity)
        if (entry.rarity == rarity) return entry.ratioNewCardConfig;
    return 0;
}
