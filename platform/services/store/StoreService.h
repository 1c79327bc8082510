#pragma once
// The in-app purchasing service as the game sees it today: start the purchase of a product id
// and hear how it ended. Answers come later, on the main thread, through exactly one of the three
// events per purchase. The product catalogue, prices and restoring purchases come with the
// purchasing work.
#include <string>

#include "platform/bus/Event.h"

namespace platform {

enum class PurchaseOutcome { Success = 0, Failed = 1, Pending = 2 };

struct PurchasedProduct {
    std::string productId;
    std::string transactionId;
};

struct PurchaseFailure {
    std::string productId;
    std::string reason;  // "ExistingPurchasePending", "ProductUnavailable", a scripted message...
};

class IStoreService {
  public:
    virtual ~IStoreService() = default;

    // Starts the purchase; while another purchase is still unanswered this one fails with
    // "ExistingPurchasePending", as a store refuses a second payment sheet.
    virtual void InitiatePurchase(const std::string& productId) = 0;

    // The purchase went through: the product is bought.
    virtual Event<const PurchasedProduct&>& PurchaseCompleted() = 0;
    // The purchase ended without buying anything.
    virtual Event<const PurchaseFailure&>& PurchaseFailed() = 0;
    // The store deferred the payment (an approval is awaited): nothing is bought yet; a later
    // PurchaseCompleted or PurchaseFailed of the same transaction settles it.
    virtual Event<const PurchasedProduct&>& PurchasePending() = 0;
};

}  // namespace platform
