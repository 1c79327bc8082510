#pragma once
// The colour of each new box, which decides how hard the level plays: a colour whose next three
// pieces wait in the waiting area or lie on the surface is easy, one whose pieces are buried is
// hard. Two pacings exist: Threshold narrows and widens the candidates with the share of pieces
// already tapped; Phase cuts the level into phases, each with a budget of pieces and an ordered
// list of wanted difficulty classes.
//
// The chooser works on what the level manager hands it (priority lists, missing slots, counters,
// phases) so each step can be checked on a small table. It keeps its working lists from call to
// call: a choice runs for every new box and allocates nothing once the lists have grown.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "gameplay/level_data/LevelRuviInfoConfig.h"
#include "gameplay/model/RuviColor.h"

class PhaseInfo;

class NextBoxColorChooser {
  public:
    // Per colour, the ascending priorities of its pieces not in a box (0 = waiting, 1 = surface,
    // k = under k - 1 pieces).
    using PriorityLists = std::map<RuviColor, std::vector<int32_t>>;
    // missing(c): the empty slots of the open boxes of colour c. They take the first missing(c)
    // pieces of the colour's list, so a new box would take the three after them.
    using MissingSlots = std::function<int32_t(RuviColor)>;
    using Phases = std::map<int32_t, PhaseInfo*>;

    static constexpr int32_t ClassCount = 8;  // VeryEasy .. Others

    // The threshold pacing. forceMinPriority: one of the easiest colours. thresholds: the widths
    // of the first four stages in percent of the level's pieces (a missing width counts as 0).
    RuviColor ChooseThreshold(const PriorityLists& lists, const MissingSlots& missing, bool forceMinPriority,
                              int32_t initialRuviCount, int32_t countRuviRemain,
                              const std::vector<int32_t>& thresholds);

    // The phase pacing. The current phase (the first, in key order, with a budget left) may have its
    // first class relieved by a crowded waiting area and pays 3 of its budget for the chosen
    // colour; both changes stay in the phase for the rest of the level. forceMinPriority picks an
    // easy colour when there is one and leaves the phases untouched.
    RuviColor ChoosePhase(const PriorityLists& lists, const MissingSlots& missing, bool forceMinPriority,
                          const Phases& phases, int32_t freeWaitingSlots);

    // A paint-brush box under the phase pacing: the first phase with a budget pays 3 (down to 0).
    static void PayPaintBrushBudget(const Phases& phases);

    // ---- the steps, for the tables that check them ----
    // The class of a triple of priorities, by its decimal text (a priority of 10 or more: Others).
    static PhaseDiffcult ClassifyTriple(int32_t first, int32_t second, int32_t third);
    // Share of tapped pieces as a whole percent (floor); 100 for a level without pieces.
    static int32_t ProgressPercent(int32_t initialRuviCount, int32_t countRuviRemain);
    // The first stage i in 0..3 whose cumulative limit holds the progress, else 4.
    static int32_t ThresholdStage(int32_t progress, const std::vector<int32_t>& thresholds);
    // The stage's slice of the n ordered colours, before a slice of two or fewer is widened to the
    // first three.
    struct Slice {
        int32_t skip = 0;
        int32_t count = 0;
        friend bool operator==(const Slice&, const Slice&) = default;
    };
    static Slice StageSlice(int32_t stage, int32_t n);

    // The colours of each class at the last phase choice (in priority-list order).
    const std::vector<RuviColor>& ColorsOfClass(PhaseDiffcult difficulty) const {
        return classes_[static_cast<size_t>(difficulty)];
    }

  private:
    struct Eligible {
        RuviColor color = RuviColor::None;
        int32_t score = 0;
        float key = 0;
        int32_t order = 0;
        PhaseDiffcult difficulty = PhaseDiffcult::Others;
    };
    // Fills eligible_ with the colours whose list holds missing(c) + 3 entries, in list order.
    void CollectEligible(const PriorityLists& lists, const MissingSlots& missing);
    RuviColor PickFromClass(PhaseDiffcult difficulty) const;

    std::vector<Eligible> eligible_;
    std::array<std::vector<RuviColor>, ClassCount> classes_;
    std::vector<PhaseDiffcult> wanted_;
    std::vector<RuviColor> easy_;
};
