/*
 * Turns album progress into draw odds and tracks opened pack types in a bit mask. Nothing is
 * stored here: callers pass in counts and the mask and must keep the mask that marking returns.
 * The odds functions clamp their ratios, so counts outside the expected range cannot push them
 * past their end values.
 */
#include "events/cards/CardPityCalculator.h"

#include <algorithm>
#include <cmath>

namespace {

// NaN (a broken configuration value) lands on the low end rather than passing through.
float Clamp(float value, float low, float high) {
    if (!(value > low)) return low;
    return value < high ? value : high;
}

float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

}  // namespace

float CardPityCalculator::NewCardRatio(float baseRatio, int32_t countCardNotAchieve, int32_t totalCard,
                                       float exponent, float streakBonus) {
    if (totalCard < 1) return 0.0f;
    const float missing = Clamp01(static_cast<float>(countCardNotAchieve) / static_cast<float>(totalCard));
    // The bonus is added after the scaling, so it counts in full however few cards are missing.
    // With 30 of 120 missing, exponent 2, baseRatio 80 and streakBonus 5: 0.0625 * 80 + 5 = 10
    // percent.
    return Clamp(std::pow(missing, exponent) * baseRatio + streakBonus, 0.0f, 100.0f);
}

float CardPityCalculator::PitySet(int32_t setCompleted, int32_t totalSet, float sBase, float sMax) {
    if (totalSet < 1) return sBase;
    return sBase + (sMax - sBase) * (1.0f - Clamp01(static_cast<float>(setCompleted) / static_cast<float>(totalSet)));
}

float CardPityCalculator::PityRarityCard(CardRarity rarity, float cBase, float cMax) {
    // Rare has index 3, giving (6 - 3) / 5 = 0.6; Wild gives -0.2, which the clamp below raises to
    // 0.
    const float t = static_cast<float>(MaxRarityIndex - RarityToIndex(rarity)) /
                    static_cast<float>(MaxRarityIndex - MinRarityIndex);
    return cBase + (cMax - cBase) * Clamp01(t);
}

float CardPityCalculator::CompleteSetRate(int32_t setCompleted, int32_t totalSet, CardRarity rarity, float sBase,
                                          float sMax, float cBase, float cMax) {
    // The product is not clamped, so it stays within [0, 1] only if all four bounds do.
    return PityRarityCard(rarity, cBase, cMax) * PitySet(setCompleted, totalSet, sBase, sMax);
}

int32_t CardPityCalculator::SelectNearestCompleteSetIndex(const std::vector<int32_t>* missingCountPerSet) {
    if (!missingCountPerSet) return -1;
    int32_t best = -1;
    for (size_t i = 0; i < missingCountPerSet->size(); ++i) {
        const int32_t count = (*missingCountPerSet)[i];
        // Completed sets count 0 and are skipped; {0, 4, 2, 2} yields index 2.
        if (count > 0 && (best < 0 || count < (*missingCountPerSet)[static_cast<size_t>(best)]))
            best = static_cast<int32_t>(i);
    }
    return best;
}

bool CardPityCalculator::ShouldOpenFullNewCard(int32_t countOpenCardPack, int32_t quantityOpenFullNewCard,
                                               bool hasOpenedPackType) {
    return !(hasOpenedPackType && countOpenCardPack >= quantityOpenFullNewCard);
}

int32_t CardPityCalculator::PackTypeBit(CardPackType type) {
    const auto value = static_cast<int32_t>(type);
    // Bit 31 is left out because it is the sign bit of int32_t.
    return value >= 0 && value <= 30 ? (1 << value) : 0;
}

bool CardPityCalculator::HasOpenedPackType(int32_t mask, CardPackType type) {
    const int32_t bit = PackTypeBit(type);
    return bit != 0 && (mask & bit) != 0;
}

int32_t CardPityCalculator::MarkPackTypeOpened(int32_t mask, CardPackType type) {
    return mask | PackTypeBit(type);
}
