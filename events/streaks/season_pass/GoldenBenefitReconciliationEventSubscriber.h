#pragma once
// The bus listener that re-runs the golden benefit reconciliation when the season pass ends or the
// event deadlines are rebuilt; the plan it applies is the record's
// (player_data/record/GoldenBenefitReconciliationPlan.h).
#include "events/EventBusMessages.h"
#include "platform/bus/Bus.h"

// One listener for the whole process, subscribed at the first reconciliation and never removed.
class GoldenBenefitReconciliationEventSubscriber : public platform::IListener<EventExpiredEvent>,
                                                   public platform::IListener<EventDeadlinesRebuiltEvent> {
  public:
    static GoldenBenefitReconciliationEventSubscriber& Instance();
    // Subscribes the instance the first time; later calls do nothing.
    static void EnsureSubscribed();

    // Reconciles when the expired event is the season pass.
    void React(const EventExpiredEvent& message) override;
    void React(const EventDeadlinesRebuiltEvent& message) override;

  private:
    GoldenBenefitReconciliationEventSubscriber() = default;
    bool _isSubscribed = false;
};
