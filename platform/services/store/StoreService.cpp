/*
 * Maps the store's enum values to their declared names for display and logging. The returned
 * pointers refer to string literals, so callers may keep them and must not free them.
 */
#include "platform/services/store/StoreService.h"

namespace platform {

const char* ProductTypeName(ProductType type) {
    switch (type) {
        case ProductType::Consumable:
            return "Consumable";
        case ProductType::NonConsumable:
            return "NonConsumable";
        case ProductType::Subscription:
            return "Subscription";
    }
    // Reached only by a number outside the enumerators: a cast 3 reads as "Consumable", which is
    // also the default type of a ProductDefinition.
    return "Consumable";
}

const char* PurchaseFailureReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    // A number outside the enumerators, such as 8, reads the same as the real Unknown value.
    return "Unknown";
}

}  // namespace platform
