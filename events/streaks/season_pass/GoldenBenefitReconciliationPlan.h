#pragma once
// What the player record must change so that its hearts and worn frame match the season-pass
// benefits the player really has, and the bus listener that re-runs the reconciliation when the
// pass ends or the event deadlines are rebuilt.
#include <cstdint>
#include <string>

#include "events/EventBusMessages.h"
#include "platform/bus/Bus.h"

struct GoldenBenefitReconciliationPlan {
    int32_t TargetLives = 0;
    std::string TargetFrame;
    bool LivesChanged = false;
    bool FrameChanged = false;
    bool Changed() const { return LivesChanged || FrameChanged; }

    // Without the max-lives benefit, 6 to 8 stored hearts fall back to 5 (more than 8 or at most 5
    // are never touched). Without the golden benefit, a worn "Golden" frame becomes "Default".
    static GoldenBenefitReconciliationPlan Create(int32_t storedLives, const std::string& currentFrame,
                                                  bool hasMaxLivesEntitlement, bool hasGoldenEntitlement);
};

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
