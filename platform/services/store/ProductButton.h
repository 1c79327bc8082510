#pragma once
// The purchasing service's ready-made product button, as templates carry it: which product it
// sells, whether it buys or restores, and the store's answers for that product.
//
// With `purchaseOnClick` set (the default) a Button on the same object starts the purchase of
// `productId` when clicked; a Restore button restores instead (the Apple restore on an iPhone, the
// Android one elsewhere). A companion that owns the tap
// itself (a guard button) clears the flag and asks the store on its own.
//
// Its events are raised for its own product id only: onPurchaseComplete for every completed or
// restored delivery of it, onPurchaseFailed for a failed purchase, onProductFetched when the store
// fetched it (also at Start when the store already has it).
#include <string>

#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/services/store/StoreService.h"

namespace platform {

class Button;

enum class ProductButtonType { Purchase = 0, Restore = 1 };

class ProductButton : public Behaviour {
  public:
    std::string productId;
    ProductButtonType buttonType = ProductButtonType::Purchase;
    bool purchaseOnClick = true;

    Event<const StoreProduct&> onPurchaseComplete;
    Event<const StoreProduct&, const PurchaseFailureDescription&> onPurchaseFailed;
    Event<const StoreProduct&> onProductFetched;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // What a click does (nothing while purchaseOnClick is off); callable directly.
    void OnClick();

  private:
    void Subscribe();
    void Unsubscribe();
    void OnFetched(const std::vector<StoreProduct>& products);
    void OnCompleted(const StoreProduct& product);
    void OnFailed(const StoreProduct& product, const PurchaseFailureDescription& failure);

    Ref<Button> hooked_;
    IStoreService* subscribed_ = nullptr;
};

}  // namespace platform
