/*
 * Keeps two kinds of state: static store pointers, which outlive any one wrapper object, and a
 * per-object record of the purchase in progress. InitializePurchasing adopts a ready store or
 * starts one and waits for its fetch event; on success both ways end in OnInitialized, which fills
 * the pointers and asks for a restore. BuyProduct writes the record and calls the store, whose
 * answers return through OnStoreCompleted or OnStoreFailed. Those two drop answers about products
 * that are not ours, and a finished purchase clears the record so that the next one can start.
 */
#include "shop/kit/PurchaseManager.h"

#include <utility>

#include "ads/RuzIRE.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/services/store/StoreListener.h"
#include "platform/store/DeviceStore.h"
#include "platform/text/Culture.h"
#include "platform/text/Format.h"
#include "remote_config/CV_Data.h"
#include "shop/IAPManager.h"

namespace {

// The adopted store belongs to the engine's services, which go away with the engine.
void WatchEngineEnd() {
    // The initialiser of a static local runs once per process, so wrappers created later do not
    // add the handler a second time.
    static const bool watching = [] {
        platform::Engine::destroyed().Add(&PurchaseManager::ResetForTests);
        return true;
    }();
    (void)watching;
}

}  // namespace

void PurchaseManager::Log(const std::string& message) {
    platform::Debug::Log(std::string(LogPrefix) + message);
}

// Drops the static pointers only; a living wrapper keeps its subscriptions and its purchase
// record.
void PurchaseManager::ResetForTests() {
    controller = nullptr;
    extensionProvider = nullptr;
}

// OnInitialized sets both pointers and ResetForTests clears both, so they change together.
bool PurchaseManager::IsInitialized() {
    return controller != nullptr && extensionProvider != nullptr;
}

void PurchaseManager::Awake() {
    WatchEngineEnd();
    Instance = this;
    platform::Object::DontDestroyOnLoad(&gameObject());
    // The store outlives this object: a new wrapper listens to the store it finds.
    if (IsInitialized()) Subscribe();
}

void PurchaseManager::OnDestroy() {
    Unsubscribe();
    // A newer wrapper's Awake may have replaced Instance already; destroying the older one must
    // not wipe it. The static store pointers stay for the next wrapper.
    if (Instance == this) Instance = nullptr;
}

void PurchaseManager::Subscribe() {
    // subscribed_ is both the guard and the record of which store was joined. Awake and
    // InitializePurchasing may both get here, and a second round of Add would have each store
    // event handled twice.
    if (subscribed_) return;
    subscribed_ = &platform::Services::Store();
    subscribed_->ProductsFetched().Add(this, &PurchaseManager::OnStoreFetched);
    subscribed_->InitializeFailed().Add(this, &PurchaseManager::OnStoreInitializeFailed);
    subscribed_->PurchaseCompleted().Add(this, &PurchaseManager::OnStoreCompleted);
    subscribed_->PurchaseFailed().Add(this, &PurchaseManager::OnStoreFailed);
}

void PurchaseManager::Unsubscribe() {
    if (!subscribed_) return;
    // A store replaced meanwhile took its lists with it.
    if (&platform::Services::Store() == subscribed_) {
        subscribed_->ProductsFetched().Remove(this, &PurchaseManager::OnStoreFetched);
        subscribed_->InitializeFailed().Remove(this, &PurchaseManager::OnStoreInitializeFailed);
        subscribed_->PurchaseCompleted().Remove(this, &PurchaseManager::OnStoreCompleted);
        subscribed_->PurchaseFailed().Remove(this, &PurchaseManager::OnStoreFailed);
    }
    // Cleared in either case, so a later Subscribe can attach to the store of that moment.
    subscribed_ = nullptr;
}

void PurchaseManager::InitializePurchasing(const ProductList& products) {
    if (IsInitialized()) return;
    // Rebuilt from nothing, so a repeated call before the store is ready does not pile up
    // duplicates. The list stays in use afterwards: IsRegistered reads it to tell our products
    // from the game's.
    builder.clear();
    for (const auto& [id, type] : products) {
        builder.push_back({id, type});
        Log("AddProduct: " + id);
    }
    // Joined before the store is started, so that its answer finds the handlers in place however
    // soon it comes.
    Subscribe();
    auto& store = platform::Services::Store();
    if (store.IsInitialized()) {
        // The game's store listener registered the catalogue already; registering this list again
        // would replace it. Adopt the store and say which of ours it does not sell.
        for (const auto& definition : builder) {
            if (!store.FindProduct(definition.id))
                platform::Debug::LogWarning(std::string(LogPrefix) + "the store does not sell " +
                                            definition.id);
        }
        // The one store service plays both roles, controller and extension provider, here and in
        // OnStoreFetched.
        OnInitialized(&store, &store);
        return;
    }
    // Set before Initialize, because OnStoreFetched and OnStoreInitializeFailed ignore any answer
    // that arrives while this is false.
    awaitingInitialization_ = true;
    store.Initialize(builder);
}

void PurchaseManager::OnStoreFetched(const std::vector<platform::StoreProduct>&) {
    // The flag lets one fetch through per start. A fetch nobody here waits for, such as one begun
    // by other users of the shared store, would otherwise run OnInitialized and its restore again.
    if (!awaitingInitialization_) return;
    awaitingInitialization_ = false;
    auto* store = &platform::Services::Store();
    OnInitialized(store, store);
}

void PurchaseManager::OnStoreInitializeFailed(const std::string& reason) {
    if (!awaitingInitialization_) return;
    awaitingInitialization_ = false;
    OnInitializeFailed(reason);
}

void PurchaseManager::OnInitialized(platform::IStoreService* storeController,
                                    platform::IStoreService* extensions) {
    Log("OnInitialized");
    controller = storeController;
    extensionProvider = extensions;
    // Must follow the two assignments: RestorePurchases returns at once while IsInitialized is
    // false.
    RestorePurchases();
}

void PurchaseManager::OnInitializeFailed(const std::string& reason) {
    Log("OnInitializeFailed: " + reason);
}

void PurchaseManager::OnInitializeFailed(const std::string& reason, const std::string& message) {
    Log("OnInitializeFailed: " + reason + ".." + message);
}

void PurchaseManager::BuyProduct(const std::string& productID, std::function<void()> success,
                                 std::function<void(platform::PurchaseFailureReason)> fail) {
    if (purchasing) return;
    if (!IsInitialized()) {
        Log("BuyProductId Fail. Not initialized");
        return;
    }
    const platform::StoreProduct* product = controller->FindProduct(productID);
    if (!product) {
        // An id the store does not sell: nothing to start; the caller hears the failure.
        Log("BuyProductId: Fail. Unknown product " + productID);
        if (fail) fail(platform::PurchaseFailureReason::ProductUnavailable);
        return;
    }
    Log("BuyProduct: " + productID + " , hasReceipt:" + (product->hasReceipt ? "True" : "False"));
    if (!product->availableToPurchase) {
        Log("BuyProductId: Fail. Not purchasing product");
        return;
    }
    Log("BuyProductId: " + productID);
    // The whole record is written before the store is called, since the answer is matched against
    // purchasing and purchasingProductId_. An answer that came during InitiatePurchase would
    // otherwise not be recognised as ours.
    onPurchaseSuccess = std::move(success);
    OnPurchaseFail = std::move(fail);
    purchasing = true;
    purchasingProductId_ = productID;
    controller->InitiatePurchase(productID);
}

bool PurchaseManager::IsRegistered(const std::string& productId) const {
    for (const auto& definition : builder)
        if (definition.id == productId) return true;
    return false;
}

void PurchaseManager::OnStoreCompleted(const platform::StoreProduct& product) {
    // The store is shared: only the purchase we started and deliveries of our own products are ours.
    const bool ours = purchasing && product.Id() == purchasingProductId_;
    // With "a" being bought, a completion of "a" passes as ours, one of "b" passes if "b" is in
    // builder, and one of an id in neither place is dropped without a log line.
    if (!ours && !IsRegistered(product.Id())) return;
    ProcessPurchase(product);
}

// Two ways out: a purchase we started that has a success callback is granted here and confirmed,
// and everything else is answered Pending. OnStoreCompleted ignores the result, so it is the
// ConfirmPendingPurchase call that tells the store, not the returned value.
PurchaseManager::ProcessingResult PurchaseManager::ProcessPurchase(const platform::StoreProduct& product) {
    Log("ProcessPurchase");
    const bool ours = purchasing && product.Id() == purchasingProductId_;
    if (ours && onPurchaseSuccess) {
        // The callback is taken out and the record cleared before success() runs. The callback may
        // therefore start another purchase: BuyProduct does not see a busy wrapper, and nothing
        // below wipes the new record.
        auto success = std::exchange(onPurchaseSuccess, nullptr);
        OnPurchaseFail = nullptr;
        purchasing = false;
        purchasingProductId_.clear();
        success();
        SendPurchaseEvent(product);
        Log("ProcessPurchase::Success");
        // Confirm only once the callback's grant is durable; otherwise the store delivers the
        // purchase again at the next launch.
        auto* store = platform::Engine::CurrentStore();
        if (store && !store->Flush()) {
            platform::Debug::LogError(std::string(LogPrefix) + "the grant of " + product.Id() +
                                      " is not saved; the purchase stays unconfirmed");
            return ProcessingResult::Pending;
        }
        if (controller) controller->ConfirmPendingPurchase(product);
        return ProcessingResult::Complete;
    }
    Log("ProcessPurchase callback is empty");
    // Ours, but bought without a success callback. The record still has to go, or purchasing would
    // stay true and later BuyProduct calls would be ignored. The failure callback is dropped
    // unheard, as the purchase did not fail.
    if (ours) {
        OnPurchaseFail = nullptr;
        purchasing = false;
        purchasingProductId_.clear();
    }
    // Nobody here grants it: never confirm a purchase that was not granted. The purchase
    // manager grants and confirms it; the game's store listener hands it over itself.
    if (platform::StoreListener::Instance()) return ProcessingResult::Pending;
    // Reached only when there is no store listener, so the manager does not receive the same
    // delivery from two sides.
    if (IAPManager::Instance) {
        IAPManager::Instance->OnPurchaseComplete(product);
    } else {
        platform::Debug::LogError(std::string(LogPrefix) + "no purchase manager for " + product.Id() +
                                  "; left unconfirmed for the next launch");
    }
    return ProcessingResult::Pending;
}

void PurchaseManager::OnStoreFailed(const platform::StoreProduct& product,
                                    const platform::PurchaseFailureDescription& failure) {
    // The id in the failure description wins; the product's own id is used only when the
    // description has none.
    const std::string& id = failure.productId.empty() ? product.Id() : failure.productId;
    if (!(purchasing && id == purchasingProductId_) && !IsRegistered(id)) return;
    OnPurchaseFailed(product, failure.reason);
}

void PurchaseManager::OnPurchaseFailed(const platform::StoreProduct& product,
                                       platform::PurchaseFailureReason reason) {
    // Another product's failure (a button of the game) must not end the purchase we run.
    const bool ours = !purchasing || product.Id().empty() || product.Id() == purchasingProductId_;
    if (ours) {
        // The exchange empties the member first, so one failure callback is heard once at most. It
        // runs while purchasing is still set: a BuyProduct made inside it is ignored, and a retry
        // has to wait until this block has finished.
        if (auto fail = std::exchange(OnPurchaseFail, nullptr)) fail(reason);
        onPurchaseSuccess = nullptr;
        purchasing = false;
        purchasingProductId_.clear();
    }
    Log("OnPurchaseFailed: " + product.Id() + ", Reason: " + platform::PurchaseFailureReasonName(reason));
}

std::string PurchaseManager::GetProductPrice(const std::string& productID) const {
    if (!controller) {
        Log("<color=red>Controller is null</color>");
        return "";
    }
    const platform::StoreProduct* product = controller->FindProduct(productID);
    // A product that is known but has no metadata gets the same empty answer as an unknown one, so
    // callers need to test for one case only.
    if (!product || !product->hasMetadata) {
        Log("GetProductPrice: no price for " + productID);
        return "";
    }
    const auto& metadata = product->metadata;
    if (const platform::CultureInfo* culture =
            platform::CultureInfo::FindByCurrency(metadata.isoCurrencyCode))
        return metadata.localizedPrice.ToString("C", *culture);
    return metadata.localizedPrice.ToString("G", platform::CultureInfo::CurrentCulture());
}

void PurchaseManager::RestorePurchases() {
    if (!IsInitialized()) return;
    Log("Restore purchases called");
    platform::Ref<PurchaseManager> self = this;
    extensionProvider->RestoreTransactionsAndroid([self](bool ok, const std::string&) {
        // The answer may come later, so the wrapper and the static controller are both checked
        // again before use.
        PurchaseManager* manager = self.Get();
        if (!manager || !controller) return;
        if (!ok) {
            Log("Restore purchase fail!");
            return;
        }
        // Ids are gathered first and applied after the loop, so HandleOwnedProduct does not run
        // while the store's product list is being walked.
        std::vector<std::string> owned;
        for (const auto& product : controller->Products()) {
            if (product.hasReceipt && !product.transactionId.empty() &&
                product.Id() == manager->noAdsProductId)
                owned.push_back(product.Id());
        }
        if (owned.empty()) {
            platform::Debug::Log("No product to restore!");
            return;
        }
        for (const auto& id : owned) manager->HandleOwnedProduct(id);
    });
}

// Runs after each successful restore that finds the product, and every OnInitialized asks for one.
// It must therefore stay repeatable: it sets a state and hides ads, and adds nothing that could be
// counted twice.
void PurchaseManager::HandleOwnedProduct(const std::string& productId) {
    if (productId != noAdsProductId) return;
    RuzIRE::SetIsNoAds(true);
    RuzIRE::HideBanner();
    RuzIRE::HideMREC();
    Log("handle purchase no ads!");
}

void PurchaseManager::RestorePurchase(std::function<void(const std::vector<std::string>&)> callback) {
    if (!IsInitialized()) {
        Log("Store controller is not initialized.");
        return;
    }
    extensionProvider->RestoreTransactionsApple(
        [callback = std::move(callback)](bool ok, const std::string&) {
            std::vector<std::string> ids;
            if (ok && controller) {
                Log("Purchases successfully restored.");
                for (const auto& product : controller->Products()) {
                    Log("Purchases successfully restored: " + product.Id() + ", " +
                        (product.hasReceipt ? "True" : "False"));
                    if (product.hasReceipt) ids.push_back(product.Id());
                }
            } else {
                Log("Failed to restore purchases.");
            }
            // A failed restore passes an empty list, the same as a successful one that found no
            // receipts; only the log tells them apart.
            if (callback) callback(ids);
        });
}

void PurchaseManager::SendPurchaseEvent(const platform::StoreProduct& product) {
    // The remote value is a percentage: 70 gives a share of 0.70, and a price of 9.99 is then
    // reported as about 6.99.
    const float share = static_cast<float>(CV_Data::GetIntData(RevenueRemoteKey)) / 100.0f;
    const double revenue = product.metadata.localizedPrice.ToDouble() * share;
    // Written in the device's culture, as the kit always sent it (the purchase manager's own
    // event uses the invariant culture).
    const std::string revenueText = platform::Format(platform::CultureInfo::CurrentCulture(), "{0}", revenue);
    Log("revenue: " + revenueText);
    RuzIRE::PushAFEvent("af_purchase", {{"af_currency", product.metadata.isoCurrencyCode},
                                        {"af_revenue", revenueText},
                                        {"af_quantity", "1"},
                                        {"product_id", product.Id()}});
}
