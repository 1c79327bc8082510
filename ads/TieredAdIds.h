#pragma once
// The tier walk the classic interstitial and rewarded units share: ad-unit ids in tier order
// (index 0 the highest), one tier down after each failed load, and after a failed pass through
// every tier a retry from the top after 2, 4, 8, 16, 32 and then every 64 seconds.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

struct TieredAdIds {
    static constexpr int32_t MaxRetryExponent = 6;

    std::vector<std::string> ids;
    int32_t tier = 0;          // the tier being loaded or held
    int32_t retryAttempt = 0;  // failed passes through all tiers since the last success

    // The current tier's id; the empty text when the index is outside the list.
    const std::string& Current() const {
        static const std::string none;
        return tier >= 0 && tier < static_cast<int32_t>(ids.size()) ? ids[static_cast<size_t>(tier)] : none;
    }
    bool Contains(const std::string& id) const { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
    // Moves one tier down when a lower tier exists.
    bool StepDown() {
        if (tier >= static_cast<int32_t>(ids.size()) - 1) return false;
        ++tier;
        return true;
    }
    // One more failed pass: the seconds to wait before the retry from the top, 2^min(6, passes).
    int32_t NextRetryDelaySeconds() {
        ++retryAttempt;
        return 1 << std::min(MaxRetryExponent, retryAttempt);
    }
    // Back to the top tier with a fresh retry count (a close, a network restore).
    void ResetToTop() {
        tier = 0;
        retryAttempt = 0;
    }
};
