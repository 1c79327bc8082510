#pragma once
// Pure rules of what a season-pass purchase hands out and shows: the heart fill, the one frame a
// pass reward may carry (the golden frame) and the rewards its success popup lists.
#include <cstdint>
#include <vector>

#include "player_data/record/ProfileTypes.h"
#include "ui_kit/rewards/Reward.h"

class PassPurchaseRewardPlan {
  public:
    // Hearts to add so that the player holds at least target: max(target, current) - current.
    static int32_t CalculateHeartRefillDelta(int32_t current, int32_t target);
    // True only for the golden frame (9); frameType is set to it then, else to Default.
    static bool TryResolveFrameType(int32_t amount, FrameType& frameType);
    // Copies of the rewards with an amount of at least 1, a Frame reward only when it is the
    // golden frame; empty for none.
    static std::vector<Reward> BuildDisplayPlan(const std::vector<Reward>* rewards);
    static std::vector<Reward> BuildDisplayPlan(const std::vector<Reward>& rewards) {
        return BuildDisplayPlan(&rewards);
    }
    // The same without any Frame reward: the main pass shows its frame apart from the list.
    static std::vector<Reward> BuildMasterPassDisplayPlan(const std::vector<Reward>* rewards);
    static std::vector<Reward> BuildMasterPassDisplayPlan(const std::vector<Reward>& rewards) {
        return BuildMasterPassDisplayPlan(&rewards);
    }
};
