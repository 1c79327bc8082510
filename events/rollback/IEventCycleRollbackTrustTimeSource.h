#pragma once
// What the rollback plugin needs of trusted time: whether a provider is there, whether it has
// trusted time yet, its current time, and a way to hear when trusted time arrives.
#include <functional>

#include "platform/time/DateTimeOffset.h"

class IEventCycleRollbackTrustTimeSource {
  public:
    virtual ~IEventCycleRollbackTrustTimeSource() = default;
    // Looks for the provider and remembers what it found for IsTrusted and Now.
    virtual bool Exists() = 0;
    virtual bool IsTrusted() = 0;
    virtual platform::DateTimeOffset Now() = 0;
    // Replaces any earlier binding: onTrustedTime runs when trusted time arrives.
    virtual void Bind(std::function<void()> onTrustedTime) = 0;
    virtual void Unbind() = 0;
};
