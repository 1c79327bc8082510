/*
 * Works out which lives and profile frame a player should have once the entitlements are known.
 * Create only compares and fills in a plan; it changes no record, so the caller has to act on the
 * targets and the two changed flags.
 */
#include "events/streaks/season_pass/GoldenBenefitReconciliationPlan.h"

#include "events/streaks/season_pass/MasterPassService.h"
#include "home/profile/ProfileTypes.h"
#include "level_flow/lives/GoldenBenefitReconciliationService.h"
#include "remote_config/Configs.h"

GoldenBenefitReconciliationPlan GoldenBenefitReconciliationPlan::Create(int32_t storedLives,
                                                                        const std::string& currentFrame,
                                                                        bool hasMaxLivesEntitlement,
                                                                        bool hasGoldenEntitlement) {
    GoldenBenefitReconciliationPlan plan;
    // Only counts above the base cap and up to the pass cap qualify. If the caps were 5 and 8, a
    // stored 7 would be cut to 5 without the entitlement, while 4, 5 and 9 would stay as they are.
    const bool aboveBaseCap =
        storedLives > Configs::BaseMaxHeart && storedLives <= Configs::SeasonPassMaxHeart;
    plan.TargetLives = !hasMaxLivesEntitlement && aboveBaseCap ? Configs::BaseMaxHeart : storedLives;
    const bool wearsGolden = currentFrame == FrameTypeName(FrameType::Golden);
    // Judged apart from the lives, by its own entitlement. Any frame other than the golden one is
    // kept.
    plan.TargetFrame =
        !hasGoldenEntitlement && wearsGolden ? std::string(FrameTypeName(FrameType::Default)) : currentFrame;
    // Both flags come from comparing target with input, so they cannot disagree with the targets.
    plan.LivesChanged = plan.TargetLives != storedLives;
    plan.FrameChanged = plan.TargetFrame != currentFrame;
    return plan;
}

GoldenBenefitReconciliationEventSubscriber& GoldenBenefitReconciliationEventSubscriber::Instance() {
    static GoldenBenefitReconciliationEventSubscriber instance;
    return instance;
}

void GoldenBenefitReconciliationEventSubscriber::EnsureSubscribed() {
    auto& instance = Instance();
    // The bus can be cleared as a whole; a cleared subscription is made again.
    if (instance._isSubscribed && platform::Bus::IsSubscribed<EventExpiredEvent>(&instance)) return;
    instance._isSubscribed = true;
    platform::Bus::Subscribe<EventExpiredEvent>(&instance);
    platform::Bus::Subscribe<EventDeadlinesRebuiltEvent>(&instance);
}

void GoldenBenefitReconciliationEventSubscriber::React(const EventExpiredEvent& message) {
    if (message.eventId == MasterPassService::EventId) GoldenBenefitReconciliationService::ReconcileCurrent();
}

void GoldenBenefitReconciliationEventSubscriber::React(const EventDeadlinesRebuiltEvent&) {
    GoldenBenefitReconciliationService::ReconcileCurrent();
}
