#pragma once
// The purchasing service's ready-made store listener, as a scene carries it: at Start it
// initialises the store with every product of the default catalogue (ProductCatalog), then
// forwards what the store reports to its own events, which the scene binds to the purchase
// manager. One listener per scene set-up: while one lives, a second logs an error and stays idle.
#include <string>
#include <vector>

#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/services/store/StoreService.h"

namespace platform {

class StoreListener : public Behaviour {
  public:
    Event<const std::vector<StoreProduct>&> onProductsFetched;
    Event<const StoreProduct&> onPurchaseComplete;
    Event<const StoreProduct&, const PurchaseFailureDescription&> onPurchaseFailed;

    // The live listener, or null.
    static StoreListener* Instance();
    // The store's fetched product of the id, or null (also when this listener is idle).
    const StoreProduct* FindProduct(const std::string& productId) const;
    // The store's fetched products (empty while idle or before the first fetch).
    const std::vector<StoreProduct>& Products() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnFetched(const std::vector<StoreProduct>& products);
    void OnCompleted(const StoreProduct& product);
    void OnFailed(const StoreProduct& product, const PurchaseFailureDescription& failure);
    void Unsubscribe();

    IStoreService* subscribed_ = nullptr;
    bool idle_ = false;
};

}  // namespace platform
