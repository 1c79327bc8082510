/*
 * Works out which lives and frame a player may keep without the matching entitlements, and flags
 * what differs; it changes no record itself, so applying the plan is left to the caller.
 */
#include "player_data/record/GoldenBenefitReconciliationPlan.h"

#include "player_data/record/ProfileTypes.h"
#include "remote_config/Configs.h"

GoldenBenefitReconciliationPlan GoldenBenefitReconciliationPlan::Create(int32_t storedLives,
                                                                        const std::string& currentFrame,
                                                                        bool hasMaxLivesEntitlement,
                                                                        bool hasGoldenEntitlement) {
    GoldenBenefitReconciliationPlan plan;
    // Only lives above the base cap and up to the season pass cap are cut back; a count beyond
    // that is left alone.
    const bool aboveBaseCap =
        storedLives > Configs::BaseMaxHeart && storedLives <= Configs::SeasonPassMaxHeart;
    plan.TargetLives = !hasMaxLivesEntitlement && aboveBaseCap ? Configs::BaseMaxHeart : storedLives;
    const bool wearsGolden = currentFrame == FrameTypeName(FrameType::Golden);
    // Losing the entitlement replaces only a worn Golden frame; any other stays.
    plan.TargetFrame =
        !hasGoldenEntitlement && wearsGolden ? std::string(FrameTypeName(FrameType::Default)) : currentFrame;
    plan.LivesChanged = plan.TargetLives != storedLives;
    plan.FrameChanged = plan.TargetFrame != currentFrame;
    return plan;
}
