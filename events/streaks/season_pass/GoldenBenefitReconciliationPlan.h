#pragma once
// The bus listener that re-runs the golden-benefit reconciliation when the season pass ends or the
// event deadlines are rebuilt. The plan itself is the player record's (it changes the record only).
#include "events/EventBusMessages.h"
#include "platform/bus/Bus.h"
#include "player_data/record/GoldenBenefitReconciliationPlan.h"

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
