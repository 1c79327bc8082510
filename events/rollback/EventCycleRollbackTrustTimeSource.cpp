/*
 * Answers trusted-time queries and manages one trusted-time subscription, both through a single
 * provider lookup. Queries read the provider that the lookup yields, while Bind wraps the caller's
 * function in a delegate and hands it to the binding with matching add and remove actions. Binding
 * again replaces the earlier subscription.
 */
#include "events/rollback/EventCycleRollbackTrustTimeSource.h"

#include <utility>

#include "events/rollback/EventCycleRollbackText.h"

#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

TrustTimeProvider* FindLiveProvider() {
    // Outside a run there are no scenes to look in.
    if (!platform::Engine::Current()) return nullptr;
    return platform::FindObjectOfType<TrustTimeProvider>();
}

}  // namespace

EventCycleRollbackTrustTimeSource::EventCycleRollbackTrustTimeSource()
    : EventCycleRollbackTrustTimeSource(&FindLiveProvider) {}

EventCycleRollbackTrustTimeSource::EventCycleRollbackTrustTimeSource(std::function<TrustTimeProvider*()> lookup)
    : providerLookup_(std::move(lookup)) {}

bool EventCycleRollbackTrustTimeSource::Exists() { return providerLookup_.ObserveExists(); }

bool EventCycleRollbackTrustTimeSource::IsTrusted() {
    return providerLookup_.ReadObserved<bool>([](TrustTimeProvider& p) { return p.IsTrusted(); });
}

platform::DateTimeOffset EventCycleRollbackTrustTimeSource::Now() {
    return providerLookup_.ReadObserved<platform::DateTimeOffset>([](TrustTimeProvider& p) { return p.Now(); });
}

void EventCycleRollbackTrustTimeSource::Bind(std::function<void()> onTrustedTime) {
    if (!onTrustedTime) throw EventCycleRollbackText::NullArgument("onTrustedTime");
    // Looked up before Replace, so an exception here leaves an earlier binding in place.
    TrustTimeProvider& provider = providerLookup_.FindRequiredForBinding();
    // The provider may go before the binding is cleared: the actions hold it by Ref.
    platform::Ref<TrustTimeProvider> held(&provider);
    // Replace gives both actions the delegate it stores, so Remove receives the same callback that
    // Add did.
    binding_.Replace(
        [held](const platform::Delegate<>& callback) {
            if (auto* p = held.Get()) p->OnTrustedTime.Add(callback);
        },
        [held](const platform::Delegate<>& callback) {
            // If the provider is already gone, its event went with it and there is nothing to
            // remove.
            if (auto* p = held.Get()) p->OnTrustedTime.Remove(callback);
        },
        platform::Delegate<>(std::move(onTrustedTime)));
}

void EventCycleRollbackTrustTimeSource::Unbind() { binding_.Clear(); }

void EventCycleRollbackTrustTimeSource::ResetBinding() { binding_.Clear(); }
