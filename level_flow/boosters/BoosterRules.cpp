#include "level_flow/boosters/BoosterRules.h"

#include <algorithm>
#include <climits>

int32_t BoosterRules::GetRemainder(int32_t unboxedNodes, int32_t emptySlots) {
    // Wide arithmetic so extreme counts cannot overflow; a negative remainder is taken up into 0..2.
    const int64_t difference = static_cast<int64_t>(unboxedNodes) - static_cast<int64_t>(emptySlots);
    return static_cast<int32_t>(((difference % 3) + 3) % 3);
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
