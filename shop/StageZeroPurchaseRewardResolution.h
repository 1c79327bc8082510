#pragma once
// What a pass purchase hands out with stage zero: the rewards of the pass's stage-zero premium
// entry and whether they come from the card-album reward set. Empty when the pass has no
// configuration.
#include <vector>

#include "ui_kit/rewards/Reward.h"

struct StageZeroPurchaseRewardResolution {
    std::vector<Reward> Rewards;
    bool UsesCardAlbumRewards = false;

    static StageZeroPurchaseRewardResolution Empty() { return {}; }
};
