#pragma once
// The purchase bonus's progression: per segment, the tier each step shows and the step that follows
// a session (bought or not, ended inside the event cycle or after it). One constant table of 260
// entries, indexed segment × 52 + step × 4 + bought × 2 + inside × 1; entries never listed are 0
// (progression completed).
#include <array>
#include <cstdint>

class PurchaseBonusProgressionCalculator {
  public:
    enum class OfferTier : int32_t { None = 0, Small = 1, Medium = 2, Large = 3, Mega = 4 };

    static constexpr int32_t SegmentDF = 1;
    static constexpr int32_t SegmentC = 2;
    static constexpr int32_t SegmentAB = 3;
    static constexpr int32_t SegmentSS = 4;
    static constexpr int32_t SegmentMin = 1;
    static constexpr int32_t SegmentMax = 4;
    static constexpr int32_t StepZero = 0;
    static constexpr int32_t StepMin = 1;
    static constexpr int32_t StepMax = 12;
    static constexpr int32_t StepBoundsMin = 1;
    static constexpr int32_t StepBoundsMax = 12;
    static constexpr int32_t SegmentCount = 5;
    static constexpr int32_t StepCount = 13;
    static constexpr int32_t DecisionCount = 2;
    static constexpr int32_t TimeCount = 2;
    static constexpr int32_t TotalTableSize = SegmentCount * StepCount * DecisionCount * TimeCount;

    PurchaseBonusProgressionCalculator();

    // 1, 1, 1, 4 for segments 1..4; 0 (completed) for any other.
    static int32_t GetStartingStep(int32_t segment);
    static OfferTier GetOfferTier(int32_t segment, int32_t step);
    // The next step: the table entry after clamping segment and step; 0 outside the cycle.
    int32_t CalculateProgression(int32_t segment, int32_t currentStep, bool isBought, bool isInsideCycle) const;
    static int32_t ClampSegment(int32_t segment);
    static int32_t ClampStep(int32_t step);
    static int32_t CalculateIndex(int32_t segment, int32_t step, bool isBought, bool isInsideCycle);

    // The raw entry (tests read the whole table); 0 for an index outside it.
    int32_t EntryAt(int32_t index) const;

  private:
    std::array<int32_t, TotalTableSize> _transitionTable{};
};
