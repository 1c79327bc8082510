#pragma once
// Stage tables of the token-style events (token collection, season pass, Halloween): entries with
// a stage number and the tokens needed inside that stage, read in stage order, with cumulative
// thresholds built from them.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

class StageThresholds {
  public:
    // Orders entries by their stage number; entries with the same number keep their order.
    template <class Entry>
    static void SortByStage(std::vector<Entry>& entries) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.stage < b.stage; });
    }

    // The running total of tokenRequired after each entry. A negative requirement adds nothing,
    // so thresholds never go down; the total saturates rather than overflow.
    template <class Entry>
    static std::vector<int32_t> Cumulative(const std::vector<Entry>& entries) {
        std::vector<int32_t> thresholds;
        thresholds.reserve(entries.size());
        int64_t total = 0;
        for (const Entry& entry : entries) {
            total = std::min<int64_t>(total + std::max<int32_t>(entry.tokenRequired, 0),
                                      std::numeric_limits<int32_t>::max());
            thresholds.push_back(static_cast<int32_t>(total));
        }
        return thresholds;
    }

    // How many thresholds the total has met, counted in order (0 without thresholds).
    static int32_t Reached(const std::vector<int32_t>& thresholds, int32_t total) {
        int32_t stages = 0;
        for (int32_t threshold : thresholds) {
            if (total < threshold) break;
            ++stages;
        }
        return stages;
    }

    // The threshold of the stage, clamped into the table; 0 without thresholds.
    static int32_t At(const std::vector<int32_t>& thresholds, int32_t stage) {
        if (thresholds.empty()) return 0;
        const auto last = static_cast<int32_t>(thresholds.size()) - 1;
        return thresholds[static_cast<size_t>(std::clamp(stage, 0, last))];
    }
};
