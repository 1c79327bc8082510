/*
 * Picks pieces by priority, classifies pieces and colours, and orders boxes from left to right,
 * working on the arguments alone. Ties between pieces are settled by an index function, by default
 * the game's random, so the number and order of draws affect a seeded run.
 */
#include "gameplay/boosters/BoosterRules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "gameplay/model/RuviPartInfo.h"
#include "platform/engine/Random.h"

// ---- shared rules ----
int32_t BoosterRules::RandomIndex(int32_t count) {
    // A count below 2 returns without drawing, so the random sequence does not move on when there
    // is nothing to choose.
    return count < 2 ? 0 : platform::Random::Range(0, count);
}

std::vector<RuviPartInfo*> BoosterRules::LowestPriorityOnModel(const std::vector<RuviPartInfo*>& pieces) {
    std::vector<RuviPartInfo*> lowest;
    int32_t best = INT32_MAX;
    for (RuviPartInfo* piece : pieces) {
        if (!piece) continue;
        const int32_t priority = piece->Priority();
        if (priority <= 0) continue;
        // A smaller priority discards what was gathered so far: priorities 3, 2, 0, 2, -1 leave
        // the two pieces with 2.
        if (priority < best) {
            best = priority;
            lowest.clear();
            lowest.push_back(piece);
        } else if (priority == best) {
            lowest.push_back(piece);
        }
    }
    return lowest;
}

int32_t BoosterRules::MinPriorityOnModel(const std::vector<RuviPartInfo*>& pieces) {
    int32_t best = 0;
    for (const RuviPartInfo* piece : pieces) {
        if (!piece) continue;
        const int32_t priority = piece->Priority();
        // 0 can stand for "none yet" because only positive priorities are accepted.
        if (priority > 0 && (best == 0 || priority < best)) best = priority;
    }
    return best;
}

RuviPartInfo* BoosterRules::PickLowestPriorityOnModel(const std::vector<RuviPartInfo*>& pieces,
                                                      const RandomIndexFunction& randomIndex) {
    const std::vector<RuviPartInfo*> lowest = LowestPriorityOnModel(pieces);
    if (lowest.empty()) return nullptr;
    if (lowest.size() == 1) return lowest.front();
    const auto count = static_cast<int32_t>(std::min<size_t>(lowest.size(), INT32_MAX));
    const int32_t drawn = randomIndex ? randomIndex(count) : RandomIndex(count);
    // The clamp keeps a caller's own index function inside the list: with 3 tied pieces a drawn 7
    // takes the last one.
    return lowest[static_cast<size_t>(std::clamp(drawn, 0, count - 1))];
}

bool BoosterRules::IsOuterOnModel(const RuviPartInfo* piece) {
    return piece && piece->State() == PartState::OnBoard && piece->Priority() == 1;
}

bool BoosterRules::IsNormalColor(RuviColor color) {
    return color != RuviColor::None && color != RuviColor::Rainbow;
}

std::vector<BoosterRules::BoxCandidate> BoosterRules::SortLeftToRight(const std::vector<BoxCandidate>& candidates) {
    // A box with no usable position (NaN) goes last instead of breaking the order of the rest.
    auto key = [](const BoxCandidate& c) {
        // NaN compares false both ways, which would break the consistent ordering std::stable_sort
        // requires; infinity does not.
        return std::isnan(c.PositionX) ? std::numeric_limits<float>::infinity() : c.PositionX;
    };
    std::vector<BoxCandidate> sorted(candidates);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const BoxCandidate& a, const BoxCandidate& b) { return key(a) < key(b); });
    return sorted;
}
// ---- end shared rules ----

// GetRemainder and ChooseEasiestBoxColor live with the paint brush's rules
// (BoosterRulesPaintBrush.cpp).
