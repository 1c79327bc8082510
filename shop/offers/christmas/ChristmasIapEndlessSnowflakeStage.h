#pragma once
// One snowflake milestone of the Christmas endless offer: the snowflakes needed from the previous
// milestone to this one and the milestone's rewards.
#include <cstdint>

#include "ui_kit/rewards/RewardPreview.h"

struct ChristmasIapEndlessSnowflakeStage {
    int32_t id = 0;
    int32_t tokenRequire = 0;
    RewardPreview rewardInfo1;
};
