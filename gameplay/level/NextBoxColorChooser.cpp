/*
 * Picks the colour of a new box in two steps: the colours that can still fill a box are gathered
 * and rated by their next three free pieces, then one is drawn by the pacing in use.
 * ChooseThreshold sorts them by score and draws from a slice that depends on progress; ChoosePhase
 * groups them by class and draws from one the current phase wants. Both refill the candidate list
 * at the start, so no earlier choice leaks in, whereas changes to the phases handed in carry over
 * to later calls.
 */
#include "gameplay/level/NextBoxColorChooser.h"

#include <algorithm>
#include <cmath>

#include "gameplay/level/PhaseInfo.h"
#include "platform/engine/Random.h"

namespace {

// The result indexes classes_, which has ClassCount slots, so a value from the level's own list is
// checked against that size before use.
constexpr size_t Index(PhaseDiffcult difficulty) {
    return static_cast<size_t>(difficulty);
}

// A uniformly random entry; None for an empty list.
RuviColor PickRandom(const std::vector<RuviColor>& colors) {
    if (colors.empty()) return RuviColor::None;
    return colors[static_cast<size_t>(platform::Random::Range(0, static_cast<int32_t>(colors.size())))];
}

}  // namespace

// ---- steps ----

PhaseDiffcult NextBoxColorChooser::ClassifyTriple(int32_t first, int32_t second, int32_t third) {
    // Only single digits give a three-character text; anything else falls outside every row.
    auto digit = [](int32_t p) { return p >= 0 && p <= 9; };
    if (!digit(first) || !digit(second) || !digit(third)) return PhaseDiffcult::Others;
    // The digits become one number and leading zeros vanish: 0, 1, 1 reads as 11 and 1, 1, 2 as
    // 112. The digit test above keeps this unique, since 0, 0, 11 would otherwise also read as 11.
    switch (first * 100 + second * 10 + third) {
        case 0:
        case 1:
        case 11:
            return PhaseDiffcult::VeryEasy;
        case 111:
        case 112:
            return PhaseDiffcult::EasyA;
        case 12:
        case 2:
            return PhaseDiffcult::EasyB;
        case 122:
        case 22:
            return PhaseDiffcult::MediumA;
        case 13:
        case 3:
            return PhaseDiffcult::MediumB;
        case 222:
        case 113:
        case 123:
        case 23:
            return PhaseDiffcult::Hard;
        case 4:
        case 5:
        case 6:
        case 7:
        case 14:
        case 15:
        case 16:
        case 114:
        case 115:
        case 124:
        case 133:
        case 223:
        case 24:
        case 25:
        case 33:
        case 34:
            return PhaseDiffcult::VeryHard;
        default:
            return PhaseDiffcult::Others;
    }
}

int32_t NextBoxColorChooser::ProgressPercent(int32_t initialRuviCount, int32_t countRuviRemain) {
    if (initialRuviCount < 1) return 100;
    const float tapped = static_cast<float>(initialRuviCount) - static_cast<float>(countRuviRemain);
    return static_cast<int32_t>(std::floor(tapped * 100.0f / static_cast<float>(initialRuviCount)));
}

int32_t NextBoxColorChooser::ThresholdStage(int32_t progress, const std::vector<int32_t>& thresholds) {
    int32_t limit = 0;
    for (size_t i = 0; i < 4; ++i) {
        // The level data always supplies four widths; a short list closes its missing stages at once
        // instead of reading past its end.
        limit += i < thresholds.size() ? thresholds[i] : 0;
        // The limits are running sums and include their own value: widths 20, 30, 25, 15 give 20,
        // 50, 75, 90, so a progress of 50 is stage 1 and 51 is stage 2.
        if (progress <= limit) return static_cast<int32_t>(i);
    }
    return 4;
}

NextBoxColorChooser::Slice NextBoxColorChooser::StageSlice(int32_t stage, int32_t n) {
    // Ceilings in floats, as the tuning of the stages was made with them (n * 0.3 in doubles would
    // round 10 colours up to 4).
    auto ceilOf = [](float value) { return static_cast<int32_t>(std::ceil(value)); };
    const float count = static_cast<float>(n);
    // For 10 colours the slices are {0, 3}, {0, 5}, {3, 6}, {0, 8} and {0, 10}; stage 2 is the one
    // that leaves out the easiest colours.
    switch (stage) {
        case 0:
            return {0, std::min(n, 3)};
        case 1:
            return {0, ceilOf(count * 0.5f)};
        case 2: {
            const int32_t skip = ceilOf(count * 0.3f);
            return {skip, std::max(0, ceilOf(static_cast<float>(n - skip) * 0.75f))};
        }
        case 3:
            return {0, ceilOf(count * 0.75f)};
        default:
            return {0, n};
    }
}

// ---- choices ----

void NextBoxColorChooser::CollectEligible(const PriorityLists& lists, const MissingSlots& missing) {
    eligible_.clear();
    for (const auto& [color, priorities] : lists) {
        if (color == RuviColor::None) continue;
        const size_t reserved = static_cast<size_t>(std::max(missing ? missing(color) : 0, 0));
        // With 2 open slots and the list 0, 0, 1, 1, 2 the first two pieces are spoken for and the
        // triple is 1, 1, 2: score 4, EasyA. With one piece fewer the colour could not fill a new
        // box.
        if (priorities.size() < reserved + 3) continue;
        const int32_t a = priorities[reserved], b = priorities[reserved + 1], c = priorities[reserved + 2];
        Eligible entry;
        entry.color = color;
        entry.score = a + b + c;
        entry.order = static_cast<int32_t>(eligible_.size());
        entry.difficulty = ClassifyTriple(a, b, c);
        eligible_.push_back(entry);
    }
}

RuviColor NextBoxColorChooser::ChooseThreshold(const PriorityLists& lists, const MissingSlots& missing,
                                               bool forceMinPriority, int32_t initialRuviCount,
                                               int32_t countRuviRemain,
                                               const std::vector<int32_t>& thresholds) {
    CollectEligible(lists, missing);
    // Ascending score; inside a score group a random order by a uniform key per colour.
    for (Eligible& e : eligible_) e.key = platform::Random::value();
    // The keys are drawn beforehand because std::sort needs a comparison that gives the same
    // answer for the same pair; drawing inside it would break that.
    std::sort(eligible_.begin(), eligible_.end(), [](const Eligible& x, const Eligible& y) {
        if (x.score != y.score) return x.score < y.score;
        if (x.key != y.key) return x.key < y.key;
        return x.order < y.order;
    });
    const auto n = static_cast<int32_t>(eligible_.size());
    if (n == 0) return RuviColor::None;
    if (forceMinPriority) return eligible_.front().color;

    const int32_t stage = ThresholdStage(ProgressPercent(initialRuviCount, countRuviRemain), thresholds);
    Slice slice = StageSlice(stage, n);
    slice.skip = std::min(slice.skip, n);
    slice.count = std::min(slice.count, n - slice.skip);
    // Two or fewer would leave the choice all but fixed: offer the three easiest instead.
    if (slice.count <= 2) slice = {0, std::min(n, 3)};
    // With 4 colours stage 2 gives {2, 2}, which is widened to {0, 3}, so the skip goes as well. n
    // is at least 1 here, so there is something to draw from.
    const int32_t pick = slice.skip + platform::Random::Range(0, slice.count);
    return eligible_[static_cast<size_t>(pick)].color;
}

RuviColor NextBoxColorChooser::PickFromClass(PhaseDiffcult difficulty) const {
    return PickRandom(classes_[Index(difficulty)]);
}

RuviColor NextBoxColorChooser::ChoosePhase(const PriorityLists& lists, const MissingSlots& missing,
                                           bool forceMinPriority, const Phases& phases,
                                           int32_t freeWaitingSlots) {
    CollectEligible(lists, missing);
    for (auto& colors : classes_) colors.clear();
    for (const Eligible& e : eligible_) classes_[Index(e.difficulty)].push_back(e.color);

    if (forceMinPriority) {
        easy_.clear();
        for (PhaseDiffcult d : {PhaseDiffcult::VeryEasy, PhaseDiffcult::EasyA, PhaseDiffcult::EasyB})
            easy_.insert(easy_.end(), classes_[Index(d)].begin(), classes_[Index(d)].end());
        // The draw is over the joined list, so a class with more colours weighs more. If the list
        // is empty, the forced choice goes on to the phase pacing and can pay budget there.
        if (!easy_.empty()) return PickRandom(easy_);
    }

    PhaseInfo* phase = nullptr;
    for (const auto& [id, candidate] : phases) {
        if (candidate && candidate->RuviCount >= 1) {
            phase = candidate;
            break;
        }
    }
    if (!phase) return RuviColor::None;

    // A crowded waiting area eases the phase's target for good.
    if (!phase->Difficults.empty()) {
        // The reference writes into the phase itself. One call relieves by one step at most: with
        // 2 free slots VeryHard becomes Hard now and MediumB at the next call that is as crowded.
        PhaseDiffcult& first = phase->Difficults.front();
        if (first == PhaseDiffcult::VeryHard && freeWaitingSlots < 4)
            first = PhaseDiffcult::Hard;
        else if (first == PhaseDiffcult::Hard && freeWaitingSlots <= 2)
            first = PhaseDiffcult::MediumB;
    }

    RuviColor chosen = RuviColor::None;
    wanted_.clear();
    for (PhaseDiffcult d : phase->Difficults)
        if (Index(d) < classes_.size() && !classes_[Index(d)].empty()) wanted_.push_back(d);
    // Shuffles the wanted classes that have colours, so the front one is a random pick and the
    // order of the phase's list does not count.
    for (int32_t i = static_cast<int32_t>(wanted_.size()) - 1; i >= 1; --i)
        std::swap(wanted_[static_cast<size_t>(i)],
                  wanted_[static_cast<size_t>(platform::Random::Range(0, i + 1))]);

    if (!wanted_.empty()) {
        chosen = PickFromClass(wanted_.front());
    } else {
        // A phase without any class has no target: it takes the easiest class that has colours.
        const int32_t target =
            phase->Difficults.empty() ? -1 : static_cast<int32_t>(phase->Difficults.front());
        // Reached when no wanted class has a colour. From target 5 the search tries 4 down to 0,
        // then 6 and 7, so an easier class wins over a harder one; a target of -1 starts at 0.
        for (int32_t d = std::min(target - 1, ClassCount - 1); d >= 0 && chosen == RuviColor::None; --d)
            chosen = PickFromClass(static_cast<PhaseDiffcult>(d));
        for (int32_t d = target + 1; d < ClassCount && chosen == RuviColor::None; ++d)
            chosen = PickFromClass(static_cast<PhaseDiffcult>(d));
        if (chosen == RuviColor::None) chosen = PickFromClass(PhaseDiffcult::Others);
    }
    // A choice without a result costs nothing. A budget of 2 goes to 0, and the next call moves on
    // to the following phase with a budget.
    if (chosen != RuviColor::None) phase->RuviCount = std::max(0, phase->RuviCount - 3);
    return chosen;
}

void NextBoxColorChooser::PayPaintBrushBudget(const Phases& phases) {
    for (const auto& [id, phase] : phases) {
        if (phase && phase->RuviCount > 0) {
            phase->RuviCount = std::max(0, phase->RuviCount - 3);
            // Stops after one phase: a budget of 1 drops to 0 and the missing 2 are not taken from
            // the next phase.
            return;
        }
    }
}
