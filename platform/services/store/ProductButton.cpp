/*
 * Ties a UI button to the store: clicks go out as purchase or restore calls, and the store's
 * events come back filtered to this product id. Awake subscribes and hooks the click, Start
 * catches up on what Awake was too early for, and OnDestroy undoes both.
 */
#include "platform/services/store/ProductButton.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/ui/Selectable.h"

namespace platform {

void ProductButton::Awake() {
    Subscribe();
    if (Button* button = GetComponent<Button>()) {
        button->onClick.AddListener(this, &ProductButton::OnClick);
        hooked_ = button;
    }
}

void ProductButton::Start() {
    // A template may add its Button after this component.
    if (!hooked_) {
        // Looked up only while nothing is hooked; a second listener would start two purchases per
        // click.
        if (Button* button = GetComponent<Button>()) {
            button->onClick.AddListener(this, &ProductButton::OnClick);
            hooked_ = button;
        }
    }
    // Made after the store answered: the price is already there.
    if (subscribed_) {
        // A fetch raised before Subscribe never reaches OnFetched, so it is made up for here. One
        // raised between Awake and Start is announced twice, so listeners must accept repeats.
        if (const StoreProduct* product = Services::Store().FindProduct(productId)) {
            // The pointer belongs to the store; the copy stays valid whatever the listeners make
            // the store do.
            const StoreProduct copy = *product;
            onProductFetched.Invoke(copy);
        }
    }
}

void ProductButton::OnDestroy() {
    if (hooked_) hooked_->onClick.RemoveListener(this, &ProductButton::OnClick);
    hooked_.Reset();
    Unsubscribe();
}

void ProductButton::OnClick() {
    if (!purchaseOnClick) return;
    if (buttonType == ProductButtonType::Restore) {
        // Captures nothing, so the answer may arrive after this button is destroyed.
        auto done = [](bool ok, const std::string& error) {
            if (!ok) Debug::LogWarning("[ProductButton] restore failed: " + error);
        };
        if (Application::platform() == RuntimePlatform::IPhonePlayer) {
            Services::Store().RestoreTransactionsApple(done);
        } else {
            Services::Store().RestoreTransactionsAndroid(done);
        }
        return;
    }
    // Checked after the restore branch, as a Restore button needs no product id.
    if (productId.empty()) {
        Debug::LogError("[ProductButton] " + gameObject().name() + ": no product id; nothing bought");
        return;
    }
    Services::Store().InitiatePurchase(productId);
}

void ProductButton::Subscribe() {
    if (subscribed_) return;
    // Not owned: it marks the subscription and remembers which store holds it. Unsubscribe
    // compares the address before using it.
    subscribed_ = &Services::Store();
    subscribed_->ProductsFetched().Add(this, &ProductButton::OnFetched);
    subscribed_->PurchaseCompleted().Add(this, &ProductButton::OnCompleted);
    subscribed_->PurchaseFailed().Add(this, &ProductButton::OnFailed);
}

void ProductButton::Unsubscribe() {
    if (!subscribed_) return;
    // The store may have been replaced meanwhile (a test installing another one); the old one
    // took its lists with it.
    if (&Services::Store() == subscribed_) {
        subscribed_->ProductsFetched().Remove(this, &ProductButton::OnFetched);
        subscribed_->PurchaseCompleted().Remove(this, &ProductButton::OnCompleted);
        subscribed_->PurchaseFailed().Remove(this, &ProductButton::OnFailed);
    }
    subscribed_ = nullptr;
}

void ProductButton::OnFetched(const std::vector<StoreProduct>& products) {
    for (const auto& product : products)
        if (product.Id() == productId) onProductFetched.Invoke(product);
}

void ProductButton::OnCompleted(const StoreProduct& product) {
    if (product.Id() == productId) onPurchaseComplete.Invoke(product);
}

void ProductButton::OnFailed(const StoreProduct& product, const PurchaseFailureDescription& failure) {
    // Either id is enough to match, so a failure whose product carries another id still arrives
    // through the description.
    if (failure.productId == productId || product.Id() == productId) onPurchaseFailed.Invoke(product, failure);
}

}  // namespace platform
