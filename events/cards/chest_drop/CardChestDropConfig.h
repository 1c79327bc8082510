#pragma once
// The chest drop's part of the card configuration ("chestDropConfig" in Configs/CardConfigSO):
// the day's tiers (wins needed, names and pictures, the chances that an opening chest climbs a
// star level), one chest look per star level, the chest's animation skins, the chance of a Secret
// card at the top star level and the new-card exponents by rarity.
//
// Tier i belongs with the chest of star level i + 1. Every lookup answers a neutral value (a
// zeroed tier, no chest, an empty name, 0) instead of failing, so a thin or missing table only
// means the chest drop cannot complete a tier.
#include <cstdint>
#include <string>
#include <vector>

#include "events/cards/CardRarity.h"
#include "platform/engine/Math.h"
#include "platform/json/Record.h"

// One tier of the day. Sprites are sprite names.
struct ChestDropTierData {
    int32_t tierIndex = 0;  // the key, 0 for the first tier
    std::string chestName;  // shown in the tooltip
    std::string chestIcon;  // on the home bar
    std::string reviveIcon;  // on the lose and continue popups
    std::string frame;  // the tooltip row's frame
    int32_t requiredWinStreak = 0;
    // Percent; entry k is the chance that a draw lifts the chest from k steps above its starting
    // star level to k + 1.
    std::vector<float> chainUpgradeProbabilities;
};
PLATFORM_RECORD(ChestDropTierData, tierIndex, chestName, chestIcon, reviveIcon, frame, requiredWinStreak,
                chainUpgradeProbabilities)

// A colour as the configuration writes it, components in [0, 1].
struct ChestDropColor {
    float r = 1, g = 1, b = 1, a = 1;
    platform::Color ToColor() const { return {r, g, b, a}; }
};
PLATFORM_RECORD(ChestDropColor, r, g, b, a)

// The look of the chest at one star level (1 to 5).
class StarDropChestData {
  public:
    int32_t StarLevel() const { return starLevel; }
    platform::Color FrameColor1() const { return frameColor1.ToColor(); }
    platform::Color FrameColor2() const { return frameColor2.ToColor(); }
    platform::Color FxTapColor() const { return fxTapColor.ToColor(); }
    const std::string& FrameSprite() const { return frameSprite; }
    const std::string& ChestIcon() const { return chestIcon; }

    // The card rarity a chest of that star level stands for: 2 UnCommon, 3 Rare, 4 Epic,
    // 5 Legendary, anything else Common.
    static CardRarity MapStarToRarity(int32_t star);

    PLATFORM_RECORD_FRIEND(StarDropChestData, starLevel, frameColor1, frameColor2, fxTapColor, frameSprite,
                           chestIcon)

  private:
    int32_t starLevel = 0;
    ChestDropColor frameColor1;
    ChestDropColor frameColor2;
    ChestDropColor fxTapColor;  // the tap particles; opaque white unless set
    std::string frameSprite;
    std::string chestIcon;  // shown over the popup's next draw cell
};

struct ChestDropStarSkin {
    int32_t starLevel = 0;
    std::string skinName;  // the chest animation's skin at that star level
};
PLATFORM_RECORD(ChestDropStarSkin, starLevel, skinName)

struct ChestDropNewCardRatio {
    CardRarity rarity = CardRarity::Common;
    float ratioNewCardConfig = 0;  // the new-card exponent of the card pick
};
PLATFORM_RECORD(ChestDropNewCardRatio, rarity, ratioNewCardConfig)

enum class ChestDropTierState : int32_t { Locked = 0, InProgress = 1, Completed = 2 };

class CardChestDropConfig {
  public:
    // The draws of one opening session.
    static constexpr int32_t ChestOpeningQuantity = 5;

    int32_t GetTierCount() const { return static_cast<int32_t>(dataTier.size()); }
    // The first tier with that index; a zeroed tier (no sprites, no name, requirement 0, no
    // chances) when none has it.
    const ChestDropTierData& FindTierData(int32_t tierIndex) const;
    const std::string& GetFrameForTier(int32_t tierIndex) const { return FindTierData(tierIndex).frame; }
    const std::string& GetChestIconForTier(int32_t tierIndex) const { return FindTierData(tierIndex).chestIcon; }
    const std::string& GetReviveIconForTier(int32_t tierIndex) const { return FindTierData(tierIndex).reviveIcon; }
    const std::string& GetChestNameForTier(int32_t tierIndex) const { return FindTierData(tierIndex).chestName; }
    int32_t GetRequiredWinStreakForTier(int32_t tierIndex) const { return FindTierData(tierIndex).requiredWinStreak; }
    const std::vector<float>& GetChainUpgradeProbabilitiesForTier(int32_t tierIndex) const {
        return FindTierData(tierIndex).chainUpgradeProbabilities;
    }
    // The first chest of that star level; nullptr when there is none.
    const StarDropChestData* GetTierByStar(int32_t starLevel) const;
    const std::vector<StarDropChestData>& GetDropChestDatas() const { return dropChestDatas; }
    // The skin of the first entry of that star level; empty when there is none.
    std::string GetSkinForStarLevel(int32_t starLevel) const;
    float GoldCardChancePercent() const { return goldCardChancePercent; }
    // The exponent of the first entry of that rarity; 0 when there is none.
    float GetRatioNewCardConfig(CardRarity rarity) const;

    std::vector<ChestDropTierData> dataTier;
    std::vector<StarDropChestData> dropChestDatas;
    std::vector<ChestDropStarSkin> starSkins;
    float goldCardChancePercent = 40;
    std::vector<ChestDropNewCardRatio> newCardRatioByRarity;
};
PLATFORM_RECORD(CardChestDropConfig, dataTier, dropChestDatas, starSkins, goldCardChancePercent, newCardRatioByRarity)
