/*
 * Connects a scene component to the store service that is registered at Awake, and passes that
 * store's reports on through the component's own events. Awake claims the one global slot and
 * subscribes, Start registers the catalogue's products, and OnDestroy gives up both. A null
 * subscribed_ means there is no store behind this listener, and lookups then find nothing.
 */
#include "platform/services/store/StoreListener.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/services/store/ProductCatalog.h"

namespace platform {

namespace {
StoreListener* g_instance = nullptr;
// Products() returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<StoreProduct> kNoProducts;
}  // namespace

StoreListener* StoreListener::Instance() {
    return g_instance;
}

void StoreListener::Awake() {
    if (g_instance && g_instance != this) {
        Debug::LogError("[StoreListener] " + gameObject().name() +
                        ": another store listener is live; this one stays idle");
        idle_ = true;
        return;
    }
    g_instance = this;
    subscribed_ = &Services::Store();
    subscribed_->ProductsFetched().Add(this, &StoreListener::OnFetched);
    subscribed_->PurchaseCompleted().Add(this, &StoreListener::OnCompleted);
    subscribed_->PurchaseFailed().Add(this, &StoreListener::OnFailed);
}

void StoreListener::Start() {
    if (idle_ || !subscribed_) return;
    const auto definitions = ProductCatalog::LoadDefault().Definitions();
    if (definitions.empty()) Debug::LogError("[StoreListener] the product catalogue is empty; the store sells nothing");
    // The handlers were added in Awake, so they are in place before this call sets off the first
    // fetch and the redelivery of unconfirmed purchases.
    subscribed_->Initialize(definitions);
}

void StoreListener::OnDestroy() {
    Unsubscribe();
    // An idle duplicate being destroyed must not clear the slot that the live listener holds.
    if (g_instance == this) g_instance = nullptr;
}

const StoreProduct* StoreListener::FindProduct(const std::string& productId) const {
    // Read through the registry: a store replaced since Awake must not be reached.
    return subscribed_ ? Services::Store().FindProduct(productId) : nullptr;
}

const std::vector<StoreProduct>& StoreListener::Products() const {
    return subscribed_ ? Services::Store().Products() : kNoProducts;
}

void StoreListener::OnFetched(const std::vector<StoreProduct>& products) {
    onProductsFetched.Invoke(products);
}

void StoreListener::OnCompleted(const StoreProduct& product) {
    onPurchaseComplete.Invoke(product);
}

void StoreListener::OnFailed(const StoreProduct& product, const PurchaseFailureDescription& failure) {
    onPurchaseFailed.Invoke(product, failure);
}

void StoreListener::Unsubscribe() {
    if (!subscribed_) return;
    // The stored pointer is only compared until it proves to be the registered store. If the store
    // was replaced, the old object may be gone, so its events are not touched.
    if (&Services::Store() == subscribed_) {
        subscribed_->ProductsFetched().Remove(this, &StoreListener::OnFetched);
        subscribed_->PurchaseCompleted().Remove(this, &StoreListener::OnCompleted);
        subscribed_->PurchaseFailed().Remove(this, &StoreListener::OnFailed);
    }
    subscribed_ = nullptr;
}

}  // namespace platform
