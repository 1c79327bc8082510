#pragma once
// The anniversary board's saved progress ("anniversary_progress_data" in the device store): the
// pickaxes held, where on the boards the player is, and the year locks. Written as the record's
// JSON with the fields in this order. Nothing keeps a copy: the service reads it afresh for every
// operation and saves it after every change.
#include <cstdint>
#include <vector>

#include "platform/json/Record.h"

struct AnniversaryProgressData {
    int32_t Pickaxes = 0;
    // The layout set the boards come from; 0 in a new record and never changed.
    int32_t LayoutSet = 0;
    // 0-based stage being played; the stage count once every stage is done.
    int32_t CurrentStage = 0;
    bool TutorialSeen = false;
    bool HandTutorialConsumed = false;
    // Bit n set: the cycle that starts in year 2026 + n is locked.
    int32_t lockedYearMask = 0;
    std::vector<int32_t> RemainingBlockIds;
    std::vector<int32_t> CollectedItemIds;
    std::vector<int32_t> ClaimedStageIds;

    // Pickaxes + amount, never below 0 (nor past the int range).
    void AddPickaxes(int32_t amount);
    void SetRemainingBlocks(const std::vector<int32_t>& blocks) { RemainingBlockIds = blocks; }
    // Removes the first occurrence; false when the id is not there.
    bool RemoveBlockId(int32_t blockId);
    bool HasRemainingBlock(int32_t blockId) const;
    void ResetRemainingBlocks() { RemainingBlockIds.clear(); }
    void ResetCollectedItems() { CollectedItemIds.clear(); }
    void AddCollectedItem(int32_t itemId);
    void ClaimStage(int32_t stageId);
    bool IsItemCollected(int32_t itemId) const;
    bool IsStageClaimed(int32_t stageId) const;
};
PLATFORM_RECORD(AnniversaryProgressData, Pickaxes, LayoutSet, CurrentStage, TutorialSeen, HandTutorialConsumed,
                lockedYearMask, RemainingBlockIds, CollectedItemIds, ClaimedStageIds)
