#pragma once
// The small pure rules several boosters share: the pick priority of pieces on the model, the
// left-to-right order of open boxes, the random index and the shuffle, and the arithmetic of
// whole boxes of three. Stateless.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "gameplay/model/RuviColor.h"

class RuviPartInfo;

// ---- includes: knit picker ----
#include <span>

#include "platform/engine/Math.h"
// ---- end includes: knit picker ----
// ---- includes: paint brush ----
#include <unordered_set>
// ---- end includes: paint brush ----

class BoosterRules {
  public:
    // ---- shared rules ----
    static constexpr int32_t BoxSlotCount = 3;
    static constexpr float ViewDepthEpsilon = 0.001f;

    // An open box as the rules see it. Id is the box's index in the list it was made from;
    // MinPriority the smallest positive pick priority among the pieces of its colour (0 when none).
    struct BoxCandidate {
        int32_t Id = 0;
        RuviColor Color = RuviColor::None;
        int32_t FilledCount = 0;
        float PositionX = 0.f;
        int32_t MinPriority = 0;
    };

    // count -> an index in [0, count). Every rule that takes one uses RandomIndex unless the
    // caller passes another; an answer outside the range is clamped into it.
    using RandomIndexFunction = std::function<int32_t(int32_t)>;
    // Uniform in [0, count) from the game's seeded random (so a run with a fixed seed repeats);
    // 0 for a count below 2.
    static int32_t RandomIndex(int32_t count);

    // The pieces whose priority is positive and equal to the smallest positive priority among
    // them, in input order. Priorities of 0 (waiting area) and -1 (in a box) never count; null
    // entries are skipped.
    static std::vector<RuviPartInfo*> LowestPriorityOnModel(const std::vector<RuviPartInfo*>& pieces);
    // That smallest positive priority, 0 when no piece has one.
    static int32_t MinPriorityOnModel(const std::vector<RuviPartInfo*>& pieces);
    // One piece of the smallest positive priority: none without one, the piece itself when it is
    // alone (no random number drawn), else the tied piece at randomIndex(number tied).
    static RuviPartInfo* PickLowestPriorityOnModel(const std::vector<RuviPartInfo*>& pieces,
                                                   const RandomIndexFunction& randomIndex = RandomIndex);
    // On the model (OnBoard) with priority 1: an exposed outer piece. False for none.
    static bool IsOuterOnModel(const RuviPartInfo* piece);
    // Neither None nor Rainbow.
    static bool IsNormalColor(RuviColor color);
    // A new list by PositionX ascending; equal positions keep their input order.
    static std::vector<BoxCandidate> SortLeftToRight(const std::vector<BoxCandidate>& candidates);

    // A shuffled copy, the input unchanged: Fisher-Yates from the back, drawing exactly n - 1
    // indexes for n items (none for zero or one item).
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& items, const RandomIndexFunction& randomIndex = RandomIndex) {
        std::vector<T> result(items);
        using std::swap;
        for (size_t n = result.size(); n >= 2; --n) {
            const auto count = static_cast<int32_t>(std::min<size_t>(n, std::numeric_limits<int32_t>::max()));
            const int32_t drawn = randomIndex ? randomIndex(count) : RandomIndex(count);
            swap(result[static_cast<size_t>(std::clamp(drawn, 0, count - 1))], result[n - 1]);
        }
        return result;
    }
    // ---- end shared rules ----

    // (pieces of a colour not in a box - empty slots of its open boxes) modulo 3, in 0..2: the
    // pieces of that colour left over once every box is full.
    static int32_t GetRemainder(int32_t unboxedNodes, int32_t emptySlots);

    // The easiest colour for a new box: among colours other than None and Rainbow whose ascending
    // priority list holds reserved(c) + 3 entries, one with the smallest sum of the entries at
    // reserved(c), reserved(c) + 1 and reserved(c) + 2. Ties go to the colour at
    // randomIndex(number of tied colours) among them in list order (an index outside the range is
    // clamped into it). None when no colour qualifies.
    static RuviColor ChooseEasiestBoxColor(const std::map<RuviColor, std::vector<int32_t>>& priorityLists,
                                           const std::function<int32_t(RuviColor)>& reserved,
                                           const std::function<int32_t(int32_t)>& randomIndex);

    // ---- knit picker ----
    // An open box as the knit picker's hints read it: its slots and the pieces of its colour.
    struct HintBoxState {
        int32_t FilledSlots = 0;
        int32_t EmptySlots = 0;
        std::span<RuviPartInfo* const> ColorInfos;
    };

    // The knit picker's ranking: FilledCount descending, then MinPriority descending (the colour
    // whose most exposed piece lies deepest), then PositionX ascending; full ties keep input order.
    static std::vector<BoxCandidate> SortForKnitPicker(const std::vector<BoxCandidate>& candidates);
    // Of pieces already at one priority, the one nearest the camera: those whose depth is within
    // ViewDepthEpsilon of the smallest; one left is taken, several go to randomIndex(number left).
    // depths[i] is the view depth of pieces[i] (the largest float for a piece the camera cannot
    // see). None for no pieces or mismatched lists.
    static RuviPartInfo* PickLowestPriorityFacingCamera(std::span<RuviPartInfo* const> pieces,
                                                        std::span<const float> depths,
                                                        const RandomIndexFunction& randomIndex = RandomIndex);
    // 2 filled and 1 empty slot, no piece of the colour in the waiting area, none exposed on the
    // model, and at least one still on it: a box only the knit picker can finish soon.
    static bool IsKnitPickerHintBox(int32_t filled, int32_t empty, std::span<RuviPartInfo* const> pieces);
    static bool IsKnitPickerHintBox(const HintBoxState& box) {
        return IsKnitPickerHintBox(box.FilledSlots, box.EmptySlots, box.ColorInfos);
    }
    // Some box is a hint box.
    static bool IsKnitPickerHintSituation(std::span<const HintBoxState> boxes);
    // False as soon as some box's colour has an exposed outer piece (the player can help himself);
    // otherwise some box is a hint box.
    static bool IsKnitPickerHintPulseSituation(std::span<const HintBoxState> boxes);

    // Direction i of n spread evenly over the unit sphere (a Fibonacci lattice).
    static platform::Vector3 FibonacciSphereDirection(int32_t i, int32_t n);
    // Samples within which two views count as equally visible: ceil(0.1 * count), in integers.
    static int32_t KnitPickerVisibleSlack(int32_t sampleCount);
    // The screen margin setting, clamped to 0..0.49 (a non-number reads as 0).
    static float ClampKnitPickerMargin(float margin);
    // The viewport x and y both lie in [margin, 1 - margin].
    static bool IsInsideScreenMargin(platform::Vector3 viewport, float margin);
    // The turn's ease: 3s^2 - 2s^3 of s clamped to 0..1.
    static float KnitPickerTurnEase(float s);
    // The rotation that turns direction `from` onto `to` (identity when either has no length) and
    // the angle between them in degrees (0 then).
    static platform::Quaternion FromToRotation(platform::Vector3 from, platform::Vector3 to);
    static float AngleBetween(platform::Vector3 from, platform::Vector3 to);
    // ---- end knit picker ----

    // ---- paint brush ----
    // One open box as the paint brush sees it. Id: its index in the open boxes of this use.
    struct PaintBoxInput {
        int32_t Id = 0;
        RuviColor Color = RuviColor::None;
        std::vector<RuviPartInfo*> FilledInfos;
    };

    // What one paint brush repaints. Each piece is in at most one of the four lists.
    // ReplacedColors: the colours that lose pieces or boxes, each once, in the order they joined
    // (that order drives the compensation's random draws and the debug line).
    struct PaintBrushPlan {
        RuviColor Target = RuviColor::None;
        std::vector<RuviPartInfo*> OuterInfos;
        std::vector<RuviPartInfo*> QueueInfos;
        std::vector<RuviPartInfo*> BoxInfos;
        std::vector<RuviPartInfo*> CompensationInfos;
        std::vector<int32_t> BoxIds;
        std::vector<RuviColor> ReplacedColors;

        bool ReplacesColor(RuviColor color) const;
        // The four lists joined: outer, queue, box, compensation.
        std::vector<RuviPartInfo*> AllRecolored() const;
    };

    // The paint brush's colour: the normal colour with the most exposed outer pieces; among equals
    // the smallest SumOfLowestPriorities(3), then randomIndex(ties) in the order of each colour's
    // first exposed piece. None without an exposed outer piece of a normal colour.
    static RuviColor ChoosePaintBrushColor(const std::vector<RuviPartInfo*>& allPieces,
                                           const RandomIndexFunction& randomIndex = RandomIndex);
    // Sum of the `count` smallest non-negative priorities of the pieces (boxed pieces left out;
    // fewer pieces sum what there is).
    static int64_t SumOfLowestPriorities(const std::vector<RuviPartInfo*>& pieces, int32_t count);
    // The whole plan: outer pieces, waiting pieces, the open boxes not of the target with their
    // pieces, then per replaced colour the compensation that keeps it dividing into boxes of three.
    // emptySlotsOfOtherBoxes: per colour, empty slots of its boxes that are not among `openBoxes`
    // (a colour missing counts 0).
    static PaintBrushPlan PlanPaintBrush(const std::vector<RuviPartInfo*>& allPieces,
                                         const std::vector<RuviPartInfo*>& waitingPieces,
                                         const std::vector<PaintBoxInput>& openBoxes,
                                         const std::map<RuviColor, int32_t>& emptySlotsOfOtherBoxes,
                                         const RandomIndexFunction& randomIndex = RandomIndex);
    // The first GetRemainder(pieces not in a box, emptySlots) of: the untaken pieces on the model,
    // shuffled then deepest first (stable), followed by the untaken waiting pieces, shuffled.
    static std::vector<RuviPartInfo*> PickCompensation(const std::vector<RuviPartInfo*>& colorPieces,
                                                       int32_t emptySlots,
                                                       const std::unordered_set<const RuviPartInfo*>& taken,
                                                       const RandomIndexFunction& randomIndex = RandomIndex);
    // ---- end paint brush ----
};
