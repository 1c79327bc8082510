#pragma once
// The production trusted-time source: the TrustTimeProvider of the loaded scenes (never created
// here; a game without one simply has no trusted time for the rollback).
#include <functional>

#include "events/rollback/EventCycleRollbackProviderLookup.h"
#include "events/rollback/EventCycleRollbackTrustTimeBinding.h"
#include "events/rollback/IEventCycleRollbackTrustTimeSource.h"

class TrustTimeProvider;

class EventCycleRollbackTrustTimeSource : public IEventCycleRollbackTrustTimeSource {
  public:
    EventCycleRollbackTrustTimeSource();
    // For tests: another way to find the provider.
    explicit EventCycleRollbackTrustTimeSource(std::function<TrustTimeProvider*()> lookup);

    bool Exists() override;
    bool IsTrusted() override;
    platform::DateTimeOffset Now() override;
    void Bind(std::function<void()> onTrustedTime) override;
    void Unbind() override;
    // The same as Unbind; the bootstrap calls it to drop what an earlier plugin left bound.
    void ResetBinding();

  private:
    EventCycleRollbackProviderLookup<TrustTimeProvider> providerLookup_;
    EventCycleRollbackTrustTimeBinding binding_;
};
