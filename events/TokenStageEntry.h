#pragma once
// One stage of the token collection's stage tables: its number, the tokens needed inside it and
// what completing it pays. Kept below the feature so that the home screen's view of a stage can
// carry its entry.
#include <cstdint>

#include "events/StageRewardPreview.h"
#include "platform/json/Record.h"

struct TokenStageEntry {
    int32_t stage = 0;          // the number the list is sorted by
    int32_t tokenRequired = 0;  // tokens needed inside this stage; a negative value counts as 0
    StageRewardPreview rewardPreview;  // what completing the stage pays: one reward or a chest

    bool operator==(const TokenStageEntry&) const = default;
};
PLATFORM_RECORD(TokenStageEntry, stage, tokenRequired, rewardPreview)
