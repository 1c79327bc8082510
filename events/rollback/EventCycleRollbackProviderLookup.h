#pragma once
// Finds a provider component through a lookup function and remembers the one it last observed.
// The observed provider is held by a Ref, so a provider destroyed since then reads as none.
#include <functional>
#include <utility>

#include "events/rollback/EventCycleRollbackText.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Object.h"

template <class TProvider>
class EventCycleRollbackProviderLookup {
  public:
    explicit EventCycleRollbackProviderLookup(std::function<TProvider*()> lookup) : lookup_(std::move(lookup)) {
        if (!lookup_) throw EventCycleRollbackText::NullArgument("lookup");
    }

    // Runs the lookup and remembers its answer.
    bool ObserveExists() {
        observedProvider_ = platform::Ref<TProvider>(lookup_());
        return static_cast<bool>(observedProvider_);
    }

    // The reader's value for the provider the last ObserveExists found.
    template <class TValue>
    TValue ReadObserved(const std::function<TValue(TProvider&)>& read) const {
        if (!read) throw EventCycleRollbackText::NullArgument("read");
        TProvider* provider = observedProvider_.Get();
        if (!provider) throw platform::InvalidOperationException("No trust-time provider has been observed.");
        return read(*provider);
    }

    // Runs the lookup again; a provider is required.
    TProvider& FindRequiredForBinding() const {
        TProvider* provider = lookup_();
        if (!provider) throw platform::InvalidOperationException("TrustTimeProvider is not available for binding.");
        return *provider;
    }

  private:
    std::function<TProvider*()> lookup_;
    platform::Ref<TProvider> observedProvider_;
};
