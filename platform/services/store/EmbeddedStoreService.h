#pragma once
// The store of the headless platform: it records every purchase the game initiates and answers
// each one with a scripted outcome. No catalogue yet, so any non-empty product id can be bought;
// nothing is kept on disk.
//
// Script operation: "Purchase". By default a purchase succeeds at the start of the next frame;
// Script().FailNext / FailAlways make it fail with the message as reason, DelayFrames and
// DelaySeconds make it answer later, PendNext makes it answer pending. Transaction ids are
// "txn-1", "txn-2", ... in the order purchases are initiated.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ServiceScript.h"
#include "platform/services/store/StoreService.h"

namespace platform {

class EmbeddedStoreService : public IStoreService {
  public:
    static constexpr const char* kExistingPurchasePending = "ExistingPurchasePending";
    static constexpr const char* kProductUnavailable = "ProductUnavailable";

    struct InitiatedPurchase {
        std::string productId;
        std::string transactionId;
        int frame = 0;  // Time::frameCount() when initiated
        // Empty while unanswered; Pending until settled.
        std::optional<PurchaseOutcome> outcome;
        std::string failureReason;
    };

    EmbeddedStoreService();
    ~EmbeddedStoreService() override;

    void InitiatePurchase(const std::string& productId) override;
    Event<const PurchasedProduct&>& PurchaseCompleted() override;
    Event<const PurchaseFailure&>& PurchaseFailed() override;
    Event<const PurchasedProduct&>& PurchasePending() override;

    // --- for tests
    ServiceScript& Script();
    // The next `count` purchases that do not fail answer pending.
    void PendNext(int count = 1);
    // Settles a pending purchase now: approved raises PurchaseCompleted, otherwise PurchaseFailed
    // ("Declined"). False (and nothing raised) when the transaction is not pending.
    bool SettlePending(const std::string& transactionId, bool approved);
    // Every purchase initiated, refused ones too, in order.
    const std::vector<InitiatedPurchase>& Initiated() const;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
