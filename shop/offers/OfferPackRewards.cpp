/*
 * Adds up the rewards of several preview lists into one amount per totalled type, and converts
 * previews to and from their stored form.
 */
#include "shop/offers/OfferPackRewards.h"

#include <algorithm>
#include <array>
#include <limits>

// The result has one entry per type in TotalledTypes, in that order, zero amounts included. Null
// lists and previews without rewards add nothing, and types outside the table are left out.
std::vector<Reward> OfferPackRewards::Total(std::initializer_list<const Previews*> lists) {
    constexpr size_t kCount = std::size(TotalledTypes);
    std::array<int64_t, kCount> totals{};
    for (const Previews* list : lists) {
        if (!list) continue;
        for (const RewardPreview& preview : *list) {
            if (!preview.rewards) continue;
            for (const Reward& reward : *preview.rewards) {
                for (size_t i = 0; i < kCount; ++i) {
                    if (reward.type == TotalledTypes[i]) {
                        totals[i] += reward.amount;
                        break;
                    }
                }
            }
        }
    }
    std::vector<Reward> result;
    result.reserve(kCount);
    // Summed wide and clamped: an authoring slip of huge amounts must not wrap into a negative grant.
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    // Two rewards of 2,000,000,000 sum to 4,000,000,000 and are granted as 2,147,483,647.
    for (size_t i = 0; i < kCount; ++i)
        result.emplace_back(TotalledTypes[i], static_cast<int32_t>(std::clamp(totals[i], kMin, kMax)));
    return result;
}

namespace OfferPreviewStore {

// The stored form has no "absent" state: a preview without rewards is stored with an empty list
// and comes back from Restore as one. Total treats both alike.
std::vector<StoredOfferPreview> Store(const OfferPackRewards::Previews& previews) {
    std::vector<StoredOfferPreview> stored;
    stored.reserve(previews.size());
    for (const RewardPreview& preview : previews)
        stored.push_back({preview.chestType, preview.rewards.value_or(std::vector<Reward>{})});
    return stored;
}

OfferPackRewards::Previews Restore(const std::vector<StoredOfferPreview>& stored) {
    OfferPackRewards::Previews previews;
    previews.reserve(stored.size());
    for (const StoredOfferPreview& s : stored) {
        RewardPreview preview;
        preview.chestType = s.chestType;
        preview.rewards = s.rewards;
        previews.push_back(std::move(preview));
    }
    return previews;
}

}  // namespace OfferPreviewStore
