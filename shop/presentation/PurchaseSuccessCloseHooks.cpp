/*
 * Holds the two registries as function-local statics, so each exists from its first call on,
 * whatever the order in which features register.
 */
#include "shop/presentation/PurchaseSuccessCloseHooks.h"

namespace PurchaseSuccessCloseHooks {

Registry<std::string, Continuation>& AfterTap() {
    static Registry<std::string, Continuation> registry("PurchaseSuccessCloseHooks::AfterTap");
    return registry;
}

Registry<std::string, Continuation>& AfterFlight() {
    static Registry<std::string, Continuation> registry("PurchaseSuccessCloseHooks::AfterFlight");
    return registry;
}

}  // namespace PurchaseSuccessCloseHooks
