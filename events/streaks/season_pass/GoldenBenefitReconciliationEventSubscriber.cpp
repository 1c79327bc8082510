/*
 * Connects two bus events to the golden benefit reconciliation. EnsureSubscribed registers the one
 * static instance, and each React ends in ReconcileCurrent, the expiry one only for the season
 * pass's event id.
 */
#include "events/streaks/season_pass/GoldenBenefitReconciliationEventSubscriber.h"

#include "events/streaks/season_pass/MasterPassService.h"
#include "level_flow/lives/GoldenBenefitReconciliationService.h"

GoldenBenefitReconciliationEventSubscriber& GoldenBenefitReconciliationEventSubscriber::Instance() {
    // The bus is given this object's address, which stays valid because the static lives until the
    // process ends.
    static GoldenBenefitReconciliationEventSubscriber instance;
    return instance;
}

void GoldenBenefitReconciliationEventSubscriber::EnsureSubscribed() {
    // The flag alone is not enough, so the bus is asked too. The expiry subscription stands for
    // both, as they are made together.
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
