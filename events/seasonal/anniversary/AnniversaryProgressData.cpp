/*
 * Edits the progress record by linear search over its lists, with adders that check first so that
 * repeating a call adds no duplicate.
 */
#include "events/seasonal/anniversary/AnniversaryProgressData.h"

#include <algorithm>
#include <limits>

void AnniversaryProgressData::AddPickaxes(int32_t amount) {
    // Summed in 64 bits so that it cannot overflow before clamping: 5 with -8 gives -3 and stores
    // 0, and the largest balance plus 1 stays at the largest.
    const int64_t sum = static_cast<int64_t>(Pickaxes) + amount;
    Pickaxes = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

bool AnniversaryProgressData::RemoveBlockId(int32_t blockId) {
    const auto it = std::find(RemainingBlockIds.begin(), RemainingBlockIds.end(), blockId);
    // False tells HitBlock that there was nothing to break; otherwise one entry goes and the rest
    // keep their order.
    if (it == RemainingBlockIds.end()) return false;
    RemainingBlockIds.erase(it);
    return true;
}

bool AnniversaryProgressData::HasRemainingBlock(int32_t blockId) const {
    return std::find(RemainingBlockIds.begin(), RemainingBlockIds.end(), blockId) != RemainingBlockIds.end();
}

void AnniversaryProgressData::AddCollectedItem(int32_t itemId) {
    if (!IsItemCollected(itemId)) CollectedItemIds.push_back(itemId);
}

void AnniversaryProgressData::ClaimStage(int32_t stageId) {
    if (!IsStageClaimed(stageId)) ClaimedStageIds.push_back(stageId);
}

bool AnniversaryProgressData::IsItemCollected(int32_t itemId) const {
    return std::find(CollectedItemIds.begin(), CollectedItemIds.end(), itemId) != CollectedItemIds.end();
}

bool AnniversaryProgressData::IsStageClaimed(int32_t stageId) const {
    return std::find(ClaimedStageIds.begin(), ClaimedStageIds.end(), stageId) != ClaimedStageIds.end();
}
