#pragma once
// The arithmetic of the card draw: the chance of a new card, the set-completion pull, the budget
// of packs that give only new cards, and the per-season mask of pack types already opened. Pure
// functions of their arguments; the draw itself (CardPackOpening.cpp) feeds them the album's state.
#include <cstdint>
#include <vector>

#include "events/cards/CardRarity.h"
#include "player_data/record/CardPackType.h"

class CardPityCalculator {
  public:
    // Rarities map to 1 (Common) .. 6 (Secret); Wild (7) lies beyond the top and counts as Secret.
    static constexpr int32_t MinRarityIndex = 1;
    static constexpr int32_t MaxRarityIndex = 6;
    static constexpr int32_t RarityToIndex(CardRarity rarity) { return static_cast<int32_t>(rarity) + 1; }

    // The chance, in percent, that the next card is new: the share of the album still missing,
    // raised to exponent, times baseRatio, plus streakBonus, kept within [0, 100]; 0 for an album
    // without cards.
    static float NewCardRatio(float baseRatio, int32_t countCardNotAchieve, int32_t totalCard, float exponent,
                              float streakBonus);
    // The set-completion factor: sMax with no set complete, falling linearly to sBase when all
    // are; sBase without sets.
    static float PitySet(int32_t setCompleted, int32_t totalSet, float sBase, float sMax);
    // The rarity factor: cMax for Common, falling linearly to cBase for Secret (and Wild).
    static float PityRarityCard(CardRarity rarity, float cBase, float cMax);
    // The chance in [0, 1] that a new card of that rarity is pulled toward the nearest set.
    static float CompleteSetRate(int32_t setCompleted, int32_t totalSet, CardRarity rarity, float sBase, float sMax,
                                 float cBase, float cMax);
    // The index of the smallest count above 0 (the first on ties); -1 when there is none or no list.
    static int32_t SelectNearestCompleteSetIndex(const std::vector<int32_t>* missingCountPerSet);
    static int32_t SelectNearestCompleteSetIndex(const std::vector<int32_t>& missingCountPerSet) {
        return SelectNearestCompleteSetIndex(&missingCountPerSet);
    }
    // Whether a pack gives only new cards: while fewer than quantityOpenFullNewCard budget packs
    // were opened this season, and whenever its type was not opened yet this season.
    static bool ShouldOpenFullNewCard(int32_t countOpenCardPack, int32_t quantityOpenFullNewCard,
                                      bool hasOpenedPackType);
    // The mask bit of a pack type: 1 << type for 0..30, else 0 (None has no bit).
    static int32_t PackTypeBit(CardPackType type);
    static bool HasOpenedPackType(int32_t mask, CardPackType type);
    // The mask with the type's bit set; a type without a bit leaves it unchanged.
    static int32_t MarkPackTypeOpened(int32_t mask, CardPackType type);
};
