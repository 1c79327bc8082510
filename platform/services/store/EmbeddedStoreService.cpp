#include "platform/services/store/EmbeddedStoreService.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"
#include "platform/services/detail/ServiceSupport.h"

namespace platform {

namespace {
constexpr const char* kDeclined = "Declined";
}  // namespace

struct EmbeddedStoreService::Impl {
    ServiceScript script;
    int pendNext = 0;
    int transactions = 0;
    bool inFlight = false;  // one accepted purchase still unanswered
    std::vector<InitiatedPurchase> initiated;
    Event<const PurchasedProduct&> completed;
    Event<const PurchaseFailure&> failed;
    Event<const PurchasedProduct&> pending;

    // Marks the purchase answered and raises its event. Values are copied first: a handler may
    // start another purchase, which grows the record list.
    void Settle(size_t index, PurchaseOutcome outcome, std::string reason = {}) {
        InitiatedPurchase& record = initiated[index];
        record.outcome = outcome;
        record.failureReason = reason;
        const PurchasedProduct product{record.productId, record.transactionId};
        switch (outcome) {
            case PurchaseOutcome::Success:
                completed.Invoke(product);
                break;
            case PurchaseOutcome::Failed:
                failed.Invoke(PurchaseFailure{product.productId, std::move(reason)});
                break;
            case PurchaseOutcome::Pending:
                pending.Invoke(product);
                break;
        }
    }

    static Task<> Answer(std::shared_ptr<Impl> self, size_t index, ScriptStep step) {
        co_await detail::WaitForScriptedAnswer(step);
        self->inFlight = false;
        if (step.failure) {
            self->Settle(index, PurchaseOutcome::Failed, *step.failure);
        } else if (self->pendNext > 0) {
            --self->pendNext;
            self->Settle(index, PurchaseOutcome::Pending);
        } else {
            self->Settle(index, PurchaseOutcome::Success);
        }
    }

    // A refusal still answers through the event, at the next frame like any answer.
    static Task<> Refuse(std::shared_ptr<Impl> self, size_t index, std::string reason) {
        co_await detail::WaitForScriptedAnswer(ScriptStep{});
        self->Settle(index, PurchaseOutcome::Failed, std::move(reason));
    }
};

EmbeddedStoreService::EmbeddedStoreService() : impl_(std::make_shared<Impl>()) {}

EmbeddedStoreService::~EmbeddedStoreService() = default;

void EmbeddedStoreService::InitiatePurchase(const std::string& productId) {
    auto& self = *impl_;
    InitiatedPurchase record;
    record.productId = productId;
    record.transactionId = "txn-" + std::to_string(++self.transactions);
    record.frame = Time::frameCount();
    self.initiated.push_back(std::move(record));
    const size_t index = self.initiated.size() - 1;

    if (productId.empty()) {
        Debug::LogError("store: purchase refused: no product id");
        Impl::Refuse(impl_, index, kProductUnavailable).Forget();
        return;
    }
    if (self.inFlight) {
        Debug::LogWarning("store: purchase of " + productId + " refused: another purchase is in progress");
        Impl::Refuse(impl_, index, kExistingPurchasePending).Forget();
        return;
    }
    self.inFlight = true;
    Impl::Answer(impl_, index, self.script.Next("Purchase")).Forget();
}

Event<const PurchasedProduct&>& EmbeddedStoreService::PurchaseCompleted() {
    return impl_->completed;
}

Event<const PurchaseFailure&>& EmbeddedStoreService::PurchaseFailed() {
    return impl_->failed;
}

Event<const PurchasedProduct&>& EmbeddedStoreService::PurchasePending() {
    return impl_->pending;
}

ServiceScript& EmbeddedStoreService::Script() {
    return impl_->script;
}

void EmbeddedStoreService::PendNext(int count) {
    if (count > 0) impl_->pendNext += count;
}

bool EmbeddedStoreService::SettlePending(const std::string& transactionId, bool approved) {
    auto& list = impl_->initiated;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].transactionId != transactionId) continue;
        if (list[i].outcome != PurchaseOutcome::Pending) return false;
        if (approved) {
            impl_->Settle(i, PurchaseOutcome::Success);
        } else {
            impl_->Settle(i, PurchaseOutcome::Failed, kDeclined);
        }
        return true;
    }
    return false;
}

const std::vector<EmbeddedStoreService::InitiatedPurchase>& EmbeddedStoreService::Initiated() const {
    return impl_->initiated;
}

}  // namespace platform
