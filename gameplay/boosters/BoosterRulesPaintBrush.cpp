// The paint brush's rules: its colour, its plan (what is repainted, in which order) and the
// arithmetic of whole boxes of three that keeps every colour solvable afterwards, plus the
// easiest-colour rule the box row applies to the boxes that follow a paint brush.
#include <algorithm>
#include <climits>
#include <unordered_map>

#include "gameplay/model/RuviPartInfo.h"
#include "gameplay/boosters/BoosterRules.h"

namespace {

int32_t Draw(const BoosterRules::RandomIndexFunction& randomIndex, size_t count) {
    const auto n = static_cast<int32_t>(std::min<size_t>(count, INT32_MAX));
    const int32_t drawn = randomIndex ? randomIndex(n) : BoosterRules::RandomIndex(n);
    return std::clamp(drawn, 0, n - 1);
}

}  // namespace

int32_t BoosterRules::GetRemainder(int32_t unboxedNodes, int32_t emptySlots) {
    // Wide arithmetic so extreme counts cannot overflow; a negative remainder is taken up into 0..2.
    const int64_t difference = static_cast<int64_t>(unboxedNodes) - static_cast<int64_t>(emptySlots);
    return static_cast<int32_t>(((difference % BoxSlotCount) + BoxSlotCount) % BoxSlotCount);
}

RuviColor BoosterRules::ChooseEasiestBoxColor(const std::map<RuviColor, std::vector<int32_t>>& priorityLists,
                                              const std::function<int32_t(RuviColor)>& reserved,
                                              const std::function<int32_t(int32_t)>& randomIndex) {
    // Two passes over the lists instead of a list of the tied colours: this runs for every box
    // after a paint brush and allocates nothing.
    auto sumOf = [&](RuviColor color, const std::vector<int32_t>& priorities, int64_t& sum) {
        if (color == RuviColor::None || color == RuviColor::Rainbow) return false;
        const size_t skip = static_cast<size_t>(std::max(reserved ? reserved(color) : 0, 0));
        if (priorities.size() < skip + 3) return false;
        sum = int64_t{priorities[skip]} + priorities[skip + 1] + priorities[skip + 2];
        return true;
    };
    int64_t best = INT64_MAX;
    int32_t ties = 0;
    for (const auto& [color, priorities] : priorityLists) {
        int64_t sum = 0;
        if (!sumOf(color, priorities, sum)) continue;
        if (sum < best) {
            best = sum;
            ties = 1;
        } else if (sum == best) {
            ++ties;
        }
    }
    if (ties == 0) return RuviColor::None;
    int32_t wanted = ties > 1 && randomIndex ? std::clamp(randomIndex(ties), 0, ties - 1) : 0;
    for (const auto& [color, priorities] : priorityLists) {
        int64_t sum = 0;
        if (!sumOf(color, priorities, sum) || sum != best) continue;
        if (wanted-- == 0) return color;
    }
    return RuviColor::None;
}

bool BoosterRules::PaintBrushPlan::ReplacesColor(RuviColor color) const {
    return std::find(ReplacedColors.begin(), ReplacedColors.end(), color) != ReplacedColors.end();
}

std::vector<RuviPartInfo*> BoosterRules::PaintBrushPlan::AllRecolored() const {
    std::vector<RuviPartInfo*> all;
    all.reserve(OuterInfos.size() + QueueInfos.size() + BoxInfos.size() + CompensationInfos.size());
    for (const auto* list : {&OuterInfos, &QueueInfos, &BoxInfos, &CompensationInfos})
        all.insert(all.end(), list->begin(), list->end());
    return all;
}

int64_t BoosterRules::SumOfLowestPriorities(const std::vector<RuviPartInfo*>& pieces, int32_t count) {
    if (count <= 0) return 0;
    // Only the `count` smallest are kept (count is 3 here): no sort of the colour's whole list.
    std::vector<int32_t> lowest;
    lowest.reserve(static_cast<size_t>(count) + 1);
    for (const RuviPartInfo* piece : pieces) {
        if (!piece) continue;
        const int32_t priority = piece->Priority();
        if (priority < 0) continue;
        if (static_cast<int32_t>(lowest.size()) == count && priority >= lowest.back()) continue;
        lowest.insert(std::upper_bound(lowest.begin(), lowest.end(), priority), priority);
        if (static_cast<int32_t>(lowest.size()) > count) lowest.pop_back();
    }
    int64_t sum = 0;
    for (int32_t priority : lowest) sum += priority;
    return sum;
}

RuviColor BoosterRules::ChoosePaintBrushColor(const std::vector<RuviPartInfo*>& allPieces,
                                              const RandomIndexFunction& randomIndex) {
    // Colours in the order of their first exposed piece, with their exposed counts.
    std::vector<std::pair<RuviColor, int32_t>> exposed;
    for (const RuviPartInfo* piece : allPieces) {
        if (!IsOuterOnModel(piece) || !IsNormalColor(piece->Color())) continue;
        auto it = std::find_if(exposed.begin(), exposed.end(),
                               [&](const auto& entry) { return entry.first == piece->Color(); });
        if (it == exposed.end())
            exposed.emplace_back(piece->Color(), 1);
        else
            ++it->second;
    }
    if (exposed.empty()) return RuviColor::None;

    int32_t most = 0;
    for (const auto& [color, count] : exposed) most = std::max(most, count);
    std::vector<RuviColor> tied;
    for (const auto& [color, count] : exposed)
        if (count == most) tied.push_back(color);
    if (tied.size() == 1) return tied.front();

    // Among the most exposed, the colour whose pieces are easiest to reach.
    std::unordered_map<RuviColor, std::vector<RuviPartInfo*>> byColor;
    for (RuviPartInfo* piece : allPieces)
        if (piece && std::find(tied.begin(), tied.end(), piece->Color()) != tied.end())
            byColor[piece->Color()].push_back(piece);
    int64_t best = INT64_MAX;
    std::vector<RuviColor> easiest;
    for (RuviColor color : tied) {
        const int64_t sum = SumOfLowestPriorities(byColor[color], 3);
        if (sum < best) {
            best = sum;
            easiest.clear();
        }
        if (sum == best) easiest.push_back(color);
    }
    if (easiest.size() == 1) return easiest.front();
    return easiest[static_cast<size_t>(Draw(randomIndex, easiest.size()))];
}

std::vector<RuviPartInfo*> BoosterRules::PickCompensation(const std::vector<RuviPartInfo*>& colorPieces,
                                                          int32_t emptySlots,
                                                          const std::unordered_set<const RuviPartInfo*>& taken,
                                                          const RandomIndexFunction& randomIndex) {
    const auto unboxed = std::count_if(colorPieces.begin(), colorPieces.end(), [](const RuviPartInfo* piece) {
        return piece && piece->State() != PartState::InBox;
    });
    const int32_t remainder = GetRemainder(static_cast<int32_t>(std::min<int64_t>(unboxed, INT32_MAX)), emptySlots);
    if (remainder == 0) return {};

    std::vector<RuviPartInfo*> onModel;
    std::vector<RuviPartInfo*> waiting;
    for (RuviPartInfo* piece : colorPieces) {
        if (!piece || taken.count(piece)) continue;
        if (piece->State() == PartState::OnBoard)
            onModel.push_back(piece);
        else if (piece->State() == PartState::InQueue)
            waiting.push_back(piece);
    }
    // Deepest first, so the repaint touches what the player reaches last; the shuffle decides
    // among equally deep pieces. Waiting pieces only when the model has too few.
    std::vector<std::pair<int32_t, RuviPartInfo*>> ranked;
    ranked.reserve(onModel.size());
    for (RuviPartInfo* piece : Shuffle(onModel, randomIndex)) ranked.emplace_back(piece->Priority(), piece);
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    // Both lists are always shuffled, so the draws a plan takes do not depend on how many are
    // needed (a seeded run repeats).
    const std::vector<RuviPartInfo*> waitingShuffled = Shuffle(waiting, randomIndex);

    std::vector<RuviPartInfo*> chosen;
    for (const auto& [priority, piece] : ranked) {
        if (static_cast<int32_t>(chosen.size()) == remainder) return chosen;
        chosen.push_back(piece);
    }
    for (RuviPartInfo* piece : waitingShuffled) {
        if (static_cast<int32_t>(chosen.size()) == remainder) break;
        chosen.push_back(piece);
    }
    return chosen;
}

BoosterRules::PaintBrushPlan BoosterRules::PlanPaintBrush(const std::vector<RuviPartInfo*>& allPieces,
                                                          const std::vector<RuviPartInfo*>& waitingPieces,
                                                          const std::vector<PaintBoxInput>& openBoxes,
                                                          const std::map<RuviColor, int32_t>& emptySlotsOfOtherBoxes,
                                                          const RandomIndexFunction& randomIndex) {
    PaintBrushPlan plan;
    plan.Target = ChoosePaintBrushColor(allPieces, randomIndex);
    if (plan.Target == RuviColor::None) return plan;

    std::unordered_set<const RuviPartInfo*> taken;
    taken.reserve(allPieces.size());
    auto joinColor = [&](RuviColor color) {
        if (!plan.ReplacesColor(color)) plan.ReplacedColors.push_back(color);
    };
    auto take = [&](RuviPartInfo* piece, std::vector<RuviPartInfo*>& into) {
        if (!piece || piece->Color() == plan.Target || taken.count(piece)) return;
        joinColor(piece->Color());
        taken.insert(piece);
        into.push_back(piece);
    };

    for (RuviPartInfo* piece : allPieces)
        if (IsOuterOnModel(piece) && IsNormalColor(piece->Color())) take(piece, plan.OuterInfos);
    for (RuviPartInfo* piece : waitingPieces) take(piece, plan.QueueInfos);
    for (const PaintBoxInput& box : openBoxes) {
        if (box.Color == plan.Target) continue;
        plan.BoxIds.push_back(box.Id);
        joinColor(box.Color);
        for (RuviPartInfo* piece : box.FilledInfos) take(piece, plan.BoxInfos);
    }

    // Compensation per replaced colour, in the order the colours joined. The colour's pieces are
    // read once per colour from the whole list: at most one pass per replaced colour.
    const std::vector<RuviColor> replaced = plan.ReplacedColors;
    for (RuviColor color : replaced) {
        if (color == plan.Target) continue;
        std::vector<RuviPartInfo*> untaken;
        for (RuviPartInfo* piece : allPieces)
            if (piece && piece->Color() == color && !taken.count(piece)) untaken.push_back(piece);
        auto it = emptySlotsOfOtherBoxes.find(color);
        const int32_t emptySlots = it == emptySlotsOfOtherBoxes.end() ? 0 : it->second;
        for (RuviPartInfo* piece : PickCompensation(untaken, emptySlots, taken, randomIndex)) {
            taken.insert(piece);
            plan.CompensationInfos.push_back(piece);
        }
    }
    return plan;
}
