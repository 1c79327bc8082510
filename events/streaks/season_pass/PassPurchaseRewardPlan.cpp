/*
 * Works out heart fills and filters reward lists without touching any stored state. Both display
 * plans go through the same filter; the main pass's plan drops the frames first.
 */
#include "events/streaks/season_pass/PassPurchaseRewardPlan.h"

#include <algorithm>
#include <limits>

// With 3 hearts and a target of 8 the result is 5, with 10 hearts it is 0, never negative. A
// stored count of -5 gives 13.
int32_t PassPurchaseRewardPlan::CalculateHeartRefillDelta(int32_t current, int32_t target) {
    // Widened: a stored count far below zero must not wrap the difference.
    const int64_t delta = std::max<int64_t>(target, current) - current;
    return static_cast<int32_t>(std::min<int64_t>(delta, std::numeric_limits<int32_t>::max()));
}

bool PassPurchaseRewardPlan::TryResolveFrameType(int32_t amount, FrameType& frameType) {
    if (amount == static_cast<int32_t>(FrameType::Golden)) {
        frameType = FrameType::Golden;
        return true;
    }
    frameType = FrameType::Default;
    return false;
}

std::vector<Reward> PassPurchaseRewardPlan::BuildDisplayPlan(const std::vector<Reward>* rewards) {
    std::vector<Reward> plan;
    if (!rewards) return plan;
    for (const Reward& reward : *rewards) {
        if (reward.amount < 1) continue;
        FrameType frame;
        // The resolved frame is not used, only whether it resolves; rewards of other types skip
        // the check.
        if (reward.type == Reward::Type::Frame && !TryResolveFrameType(reward.amount, frame)) continue;
        plan.push_back(reward.Clone());
    }
    return plan;
}

std::vector<Reward> PassPurchaseRewardPlan::BuildMasterPassDisplayPlan(const std::vector<Reward>* rewards) {
    if (!rewards) return {};
    std::vector<Reward> withoutFrames;
    for (const Reward& reward : *rewards)
        if (reward.type != Reward::Type::Frame) withoutFrames.push_back(reward);
    return BuildDisplayPlan(&withoutFrames);
}
