#pragma once
// The kit's own thin wrapper over the store: registers a list of products, buys one product at a
// time with success and failure callbacks, answers a product's price text, restores purchases
// (both stores' ways) and re-applies the no-ads product found among restored purchases. The game's
// own purchases do not come through here (buy buttons and IAPManager do that); its only callers are
// the purchasing forwarders of RuzIRE.
//
// Nothing is confirmed to the store before it is granted and saved: a purchase the wrapper started
// is confirmed after its success callback ran and the device store flushed; any other delivery is
// answered pending and handed to IAPManager, whose pipeline grants it and confirms it (a delivery
// the game's store listener already hands to the manager is left to it).
//
// The store is shared with the game's store listener: when the store is already initialised the
// wrapper adopts it instead of registering its list again (which would replace the game's).
// Main thread only; store answers arrive on the main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/services/store/StoreService.h"

class PurchaseManager : public platform::Behaviour {
  public:
    static constexpr const char* LogPrefix = "PurchaseManager ==> ";
    static constexpr const char* RevenueRemoteKey = "af_net_IAP_android";

    // Set on creation, cleared on destruction.
    static inline PurchaseManager* Instance = nullptr;

    // The one store product id whose restore gives permanent no-ads (a setting).
    std::string noAdsProductId = "puzzle.tanglory.mirthwind.puzzle.noads";

    using ProductList = std::vector<std::pair<std::string, platform::ProductType>>;

    // Registers the products with the store (list order) and initialises it; nothing when already
    // initialised. The store answers later; OnInitialized then runs.
    void InitializePurchasing(const ProductList& products);
    // One purchase at a time: a call while one runs is ignored.
    void BuyProduct(const std::string& productID, std::function<void()> onPurchaseSuccess,
                    std::function<void(platform::PurchaseFailureReason)> onPurchaseFail);
    // The price in the culture of the product's currency ("C"), else the number in the current
    // culture; empty without a store or an unknown product.
    std::string GetProductPrice(const std::string& productID) const;
    static bool IsInitialized();
    // The Apple store's restore: calls back with the ids of the products holding a receipt.
    void RestorePurchase(std::function<void(const std::vector<std::string>&)> callbackReturnProductIds);
    // The Android store's restore: re-applies the no-ads product when the store holds it.
    void RestorePurchases();

    // ---- store listener ----
    void OnInitialized(platform::IStoreService* storeController, platform::IStoreService* extensions);
    void OnInitializeFailed(const std::string& reason);
    void OnInitializeFailed(const std::string& reason, const std::string& message);
    enum class ProcessingResult { Complete = 0, Pending = 1 };
    ProcessingResult ProcessPurchase(const platform::StoreProduct& product);
    void OnPurchaseFailed(const platform::StoreProduct& product, platform::PurchaseFailureReason reason);

    static void Log(const std::string& message);

    // State, for tools and tests.
    bool IsPurchasing() const { return purchasing; }
    const std::vector<platform::ProductDefinition>& Builder() const { return builder; }
    // Test seam: forgets the adopted store (the engine's end does the same).
    static void ResetForTests();

    void Awake() override;
    void OnDestroy() override;

  private:
    void HandleOwnedProduct(const std::string& productId);
    void SendPurchaseEvent(const platform::StoreProduct& product);
    void OnStoreFetched(const std::vector<platform::StoreProduct>& products);
    void OnStoreInitializeFailed(const std::string& reason);
    void OnStoreCompleted(const platform::StoreProduct& product);
    void OnStoreFailed(const platform::StoreProduct& product,
                       const platform::PurchaseFailureDescription& failure);
    bool IsRegistered(const std::string& productId) const;
    void Subscribe();
    void Unsubscribe();

    static inline platform::IStoreService* controller = nullptr;
    static inline platform::IStoreService* extensionProvider = nullptr;

    std::function<void()> onPurchaseSuccess;
    std::function<void(platform::PurchaseFailureReason)> OnPurchaseFail;
    std::vector<platform::ProductDefinition> builder;
    bool purchasing = false;
    std::string purchasingProductId_;
    bool awaitingInitialization_ = false;
    platform::IStoreService* subscribed_ = nullptr;
};
