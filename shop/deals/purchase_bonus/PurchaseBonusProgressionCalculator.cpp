/*
 * Holds the step rules for each segment and answers which tier a step shows and which step follows
 * a session. The rows at the top are the single source: the constructor copies their next steps
 * into the flat table that CalculateProgression reads, while GetOfferTier reads the rows directly.
 * Only inside-cycle cells are filled, so a session that ends outside the cycle yields 0.
 */
#include "shop/deals/purchase_bonus/PurchaseBonusProgressionCalculator.h"

#include <algorithm>

namespace {

// One row per step from 1: the step's tier, the next step unbought, the next step bought (inside
// the cycle; outside it every next step is 0).
struct Row {
    int32_t tier;
    int32_t nextNotBought;
    int32_t nextBought;
};

constexpr Row kSegmentDF[] = {{1, 0, 2}, {2, 0, 3}, {3, 0, 4}, {4, 0, 0}};
// Read by position: the first row is step 1, showing tier 2 and leading to step 2 when unbought or
// step 4 when bought.
constexpr Row kSegmentC[] = {{2, 2, 4}, {1, 0, 3}, {2, 0, 4}, {3, 6, 5}, {4, 0, 8}, {1, 0, 7}, {3, 5, 5}, {1, 0, 0}};
constexpr Row kSegmentAB[] = {{3, 2, 3}, {2, 4, 5}, {4, 7, 8}, {1, 0, 0}, {3, 0, 6},
                              {4, 0, 4}, {2, 4, 9}, {2, 0, 4}, {4, 4, 4}};
// Each purchase lowers the tier.
constexpr Row kSegmentSS[] = {{1, 0, 0}, {2, 0, 1}, {3, 0, 2}, {4, 0, 3}};

template <size_t N>
constexpr const Row* RowOf(const Row (&rows)[N], int32_t step) {
    return step >= 1 && step <= static_cast<int32_t>(N) ? &rows[step - 1] : nullptr;
}

const Row* RowFor(int32_t segment, int32_t step) {
    using C = PurchaseBonusProgressionCalculator;
    switch (segment) {
        case C::SegmentDF: return RowOf(kSegmentDF, step);
        case C::SegmentC: return RowOf(kSegmentC, step);
        case C::SegmentAB: return RowOf(kSegmentAB, step);
        case C::SegmentSS: return RowOf(kSegmentSS, step);
        default: return nullptr;
    }
}

}  // namespace

PurchaseBonusProgressionCalculator::PurchaseBonusProgressionCalculator() {
    // Filled in the order DF, SS, C, AB; the order changes nothing since the segments are disjoint.
    for (const int32_t segment : {SegmentDF, SegmentSS, SegmentC, SegmentAB}) {
        for (int32_t step = StepMin; step <= StepMax; ++step) {
            const Row* row = RowFor(segment, step);
            // Segments have fewer rows than StepMax; the steps past their last row keep the entry
            // 0.
            if (!row) continue;
            _transitionTable[CalculateIndex(segment, step, false, true)] = row->nextNotBought;
            _transitionTable[CalculateIndex(segment, step, true, true)] = row->nextBought;
        }
    }
}

int32_t PurchaseBonusProgressionCalculator::GetStartingStep(int32_t segment) {
    switch (segment) {
        case SegmentDF:
        case SegmentC:
        case SegmentAB: return 1;
        // This segment starts on its last row because its purchases walk down: 4, 3, 2, 1, then 0.
        case SegmentSS: return 4;
        default: return StepZero;
    }
}

PurchaseBonusProgressionCalculator::OfferTier PurchaseBonusProgressionCalculator::GetOfferTier(int32_t segment,
                                                                                             int32_t step) {
    if (step == StepZero) return OfferTier::None;
    const Row* row = RowFor(segment, step);
    return row ? static_cast<OfferTier>(row->tier) : OfferTier::None;
}

int32_t PurchaseBonusProgressionCalculator::CalculateProgression(int32_t segment, int32_t currentStep, bool isBought,
                                                                 bool isInsideCycle) const {
    // Step 0 is clamped to step 1, so a caller must test for completion before asking. Segment 2,
    // step 1, bought inside the cycle gives 2 × 52 + 1 × 4 + 2 + 1 = 111, whose entry is 4.
    const int32_t index = CalculateIndex(ClampSegment(segment), ClampStep(currentStep), isBought, isInsideCycle);
    return EntryAt(index);
}

int32_t PurchaseBonusProgressionCalculator::ClampSegment(int32_t segment) {
    return std::max(SegmentMin, std::min(segment, SegmentMax));
}

int32_t PurchaseBonusProgressionCalculator::ClampStep(int32_t step) {
    return std::clamp(step, StepBoundsMin, StepBoundsMax);
}

int32_t PurchaseBonusProgressionCalculator::CalculateIndex(int32_t segment, int32_t step, bool isBought,
                                                           bool isInsideCycle) {
    // Each combination has its own cell while segment stays in 0..4 and step in 0..12; the highest
    // index is 4 × 52 + 12 × 4 + 3 = 259.
    return segment * (StepCount * DecisionCount * TimeCount) + step * (DecisionCount * TimeCount) +
           (isBought ? 2 : 0) + (isInsideCycle ? 1 : 0);
}

int32_t PurchaseBonusProgressionCalculator::EntryAt(int32_t index) const {
    return index >= 0 && index < TotalTableSize ? _transitionTable[index] : 0;
}
