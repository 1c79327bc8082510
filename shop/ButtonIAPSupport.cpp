/*
 * Carries one purchase tap from the click to the store's answer. Unless loading is blocked,
 * OnClick holds back the reward popups, opens a wait and starts the time-out routine; the store's
 * answer or that routine then closes the wait through TurnOffWaitingPopUp, whose callback leads to
 * the reward popups being freed. A non-zero _waitingRequest.Id means a wait is open, and the paths
 * that close one test it first. The price label is filled apart from this, with hasStorePrice
 * keeping the fallback from replacing a real store price.
 */
#include "shop/ButtonIAPSupport.h"

#include <utility>

#include "ads/MediationManager.h"
#include "framework/util/CoroutineUtils.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/net/Network.h"
#include "platform/services/Services.h"
#include "platform/services/store/ProductButton.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/IAPManager.h"
#include "ui_kit/widgets/IAPPriceFormatter.h"
#include "shop/IAPRewardCatalogService.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

IAPPriceMetadata ToPriceMetadata(const platform::StoreProduct& product) {
    IAPPriceMetadata metadata;
    if (!product.hasMetadata) return metadata;
    metadata.localizedPriceString = product.metadata.localizedPriceString;
    metadata.localizedPrice = product.metadata.localizedPrice;
    metadata.isoCurrencyCode = product.metadata.isoCurrencyCode;
    return metadata;
}

// Calling an empty std::function throws, hence the test. The function needs no button, so it can
// be passed as a callback that runs after the button is destroyed.
void ClearBlockRewardPopUp() {
    if (ButtonIAPSupport::BlockRewardPopUp) ButtonIAPSupport::BlockRewardPopUp(false);
}

}  // namespace

platform::ProductButton* ButtonIAPSupport::IapButton() const {
    return iapButton.Get();
}

// Either component may be absent, and each is hooked only when found. Each listener added here has
// its counterpart in Unsubscribe, so a new one must be entered in both.
void ButtonIAPSupport::Start() {
    if (auto* button = GetComponent<platform::Button>()) {
        button->onClick.AddListener(this, &ButtonIAPSupport::OnClick);
        hookedButton = button;
    }
    if (auto* product = GetComponent<platform::ProductButton>()) {
        iapButton = product;
        product->onPurchaseFailed.Add(this, &ButtonIAPSupport::OnPurchaseFailedForTurnOff);
        product->onPurchaseComplete.Add(this, &ButtonIAPSupport::OnPurchaseSuccessForTurnOff);
        // The button's own result and fetch answers, wired here so that a button built in code
        // needs no template wiring.
        product->onPurchaseFailed.Add(this, &ButtonIAPSupport::OnPurchaseFailed);
        product->onPurchaseComplete.Add(this, &ButtonIAPSupport::OnPurchaseComplete);
        product->onProductFetched.Add(this, &ButtonIAPSupport::OnProuctFetChed);
    }
    // The fallback comes first so that the label need not wait for the store; a fetched price
    // below simply replaces it.
    if (enableCatalogPriceFallback) ApplyCatalogPriceFallback();
    // The ready-made button may have started first and raised its fetch before we listened: take
    // the store's answer now when it already has one (it also fills the discount label).
    if (iapButton && !iapButton->productId.empty()) {
        if (const auto* fetched = platform::Services::Store().FindProduct(iapButton->productId);
            fetched && fetched->hasMetadata) {
            const platform::StoreProduct copy = *fetched;
            OnProuctFetChed(copy);
        }
    }
}

void ButtonIAPSupport::OnDestroy() {
    Unsubscribe();
    // The routine looks the button up again when it wakes; stop it only while its host still
    // lives (asking for the host during shutdown would make a new one).
    if (corountineLoadingPopUp && CoroutineManagerUtils::Exists())
        CoroutineManagerUtils::Stop(corountineLoadingPopUp);
    corountineLoadingPopUp = {};
    // A cover left up by a destroyed button would block the screen until its time-out never
    // comes; close it and give the reward popups back.
    if (_waitingRequest.Id != 0) {
        // End and not EndWaitTime: no callback is passed along, so the reward popups are freed
        // directly below without waiting out the minimum time.
        if (auto* waits = WaitingResponseManager::I()) waits->End(_waitingRequest);
        _waitingRequest = {};
        ClearBlockRewardPopUp();
    }
}

void ButtonIAPSupport::Unsubscribe() {
    if (hookedButton) hookedButton->onClick.RemoveListener(this, &ButtonIAPSupport::OnClick);
    hookedButton.Reset();
    if (auto* product = iapButton.Get()) {
        product->onPurchaseFailed.Remove(this, &ButtonIAPSupport::OnPurchaseFailedForTurnOff);
        product->onPurchaseComplete.Remove(this, &ButtonIAPSupport::OnPurchaseSuccessForTurnOff);
        product->onPurchaseFailed.Remove(this, &ButtonIAPSupport::OnPurchaseFailed);
        product->onPurchaseComplete.Remove(this, &ButtonIAPSupport::OnPurchaseComplete);
        product->onProductFetched.Remove(this, &ButtonIAPSupport::OnProuctFetChed);
    }
    iapButton.Reset();
}

void ButtonIAPSupport::OnClick() {
    SettingManager::Vibrate(80, 220.f, 100);
    // Offline taps leave here, before the counter, the cover and the resume flags are touched. The
    // term itself is shown when its translation comes back empty.
    if (platform::Network::Reachability() == platform::NetworkReachability::NotReachable) {
        std::string text = platform::LocalizationManager::Instance().GetTranslation(NoInternetTerm);
        KitTooltipManager::Show(text.empty() ? NoInternetTerm : text, NoInternetTooltipSeconds);
        return;
    }
    // Cleared for each online tap: a success left from an earlier purchase would make WaitTimeOut
    // leave this tap's cover up.
    isPurchaseSuccessful = false;
    if (!isBlockShowLoading) {
        if (BlockRewardPopUp) BlockRewardPopUp(true);
        if (auto* waits = WaitingResponseManager::I()) {
            // A second tap while the first still waits: the first cover is replaced, not leaked.
            if (_waitingRequest.Id != 0) waits->End(_waitingRequest);
            _waitingRequest = waits->Begin(WaitingReason::IAP);
        } else {
            platform::Debug::LogWarning("[ButtonIAPSupport] no wait cover in the scene");
        }
        // The older time-out must go with the older cover. With taps at 0 s and 3 s, the first
        // routine would otherwise wake at 5 s and take down the second cover after 2 s instead of
        // 5 s.
        if (corountineLoadingPopUp) CoroutineManagerUtils::Stop(corountineLoadingPopUp);
        corountineLoadingPopUp = CoroutineManagerUtils::StartNew(WaitTimeOut());
    }
    if (auto* store = platform::Engine::CurrentStore()) {
        store->SetInt(AmountBuyKey, store->GetInt(AmountBuyKey, 0) + 1);
    }
    if (shouldHandleResume) {
        // CanResetResume stays false until OnPurchaseComplete or OnPurchaseFailed sets it back;
        // the time-out does not touch it.
        MediationManager::CanResetResume = false;
        MediationManager::IsSkipResumeAds = true;
    }
}

platform::Routine ButtonIAPSupport::WaitTimeOut() {
    // The routine runs on the shared host, which outlives this button: look it up again after
    // the wait instead of holding a plain pointer.
    platform::Ref<ButtonIAPSupport> self = this;
    co_await platform::WaitForSeconds{timeOutWaitingLoadingPopUp};
    ButtonIAPSupport* button = self.Get();
    if (!button) co_return;
    // After a success the wait is already being closed by OnPurchaseSuccessForTurnOff, perhaps
    // still in its minimum time, so it is not ended a second time.
    if (button->_waitingRequest.Id != 0 && !button->isPurchaseSuccessful) {
        button->TurnOffWaitingPopUp(&ClearBlockRewardPopUp);
    }
    button->corountineLoadingPopUp = {};
}

void ButtonIAPSupport::ApplyStorePrice(const platform::StoreProduct* product) {
    if (!product || !_txtPrice) return;
    const IAPPriceMetadata metadata = ToPriceMetadata(*product);
    std::string text = IAPPriceFormatter::Format(product->hasMetadata ? &metadata : nullptr, _txtPrice.Get());
    // An empty text keeps the label as it is and leaves hasStorePrice unchanged, so the catalogue
    // fallback can still fill it.
    if (text.empty()) return;
    _txtPrice->SetText(std::move(text));
    hasStorePrice = true;
}

void ButtonIAPSupport::ApplyCatalogPriceFallback() {
    if (hasStorePrice || !iapButton || iapButton->productId.empty() || !_txtPrice) return;
    const std::string& id = iapButton->productId;
    platform::StoreProduct product;
    // A product the store already knows wins over the catalogue, which is then not consulted even
    // if no price text came of it.
    if (IAPManager::TryGetProduct(id, product)) {
        ApplyStorePrice(&product);
        return;
    }
    const platform::ProductCatalogItem* item = platform::ProductCatalog::LoadDefault().Find(id);
    // An unlisted product, or a price of zero or less, leaves the label alone instead of showing
    // "$0.00".
    if (!item || item->googlePrice <= platform::Decimal(0)) return;
    const std::string text = "$" + item->googlePrice.ToString("F2");
    if (_txtPrice->text() != text) _txtPrice->SetText(text);
}

void ButtonIAPSupport::OnProuctFetChed(const platform::StoreProduct& product) {
    ApplyStorePrice(&product);
    if (!productDiscountText) return;
    auto* catalog = IAPRewardCatalogService::Instance();
    IAPRewardCatalogSO::Entry entry;
    if (!catalog || !catalog->TryGetByProductId(product.Id(), entry)) return;
    // A discount of 40 gives "40%"; 0 gives an empty text, which also wipes a discount shown
    // earlier.
    productDiscountText->SetText(entry.productDiscountPercent >= 1
                                     ? std::to_string(entry.productDiscountPercent) + "%"
                                     : std::string());
}

void ButtonIAPSupport::SetBlockLoading(bool value) {
    isBlockShowLoading = value;
}

void ButtonIAPSupport::OnPurchaseComplete(const platform::StoreProduct&) {
    if (shouldHandleResume) MediationManager::CanResetResume = true;
}

void ButtonIAPSupport::OnPurchaseFailed(const platform::StoreProduct&,
                                        const platform::PurchaseFailureDescription&) {
    if (shouldHandleResume) MediationManager::CanResetResume = true;
}

void ButtonIAPSupport::TurnOffWaitingPopUp(std::function<void()> onComplete) {
    if (_waitingRequest.Id == 0) return;
    auto* waits = WaitingResponseManager::I();
    if (!waits) {
        // The manager went away with its scene: its waits went with it.
        _waitingRequest = {};
        if (onComplete) onComplete();
        return;
    }
    platform::Ref<ButtonIAPSupport> self = this;
    // Taken by value, because a new tap may replace _waitingRequest before the minimum time is
    // over.
    const WaitingResponseManager::WaitingRequest request = _waitingRequest;
    waits->EndWaitTime(request, [self, request, onComplete = std::move(onComplete)] {
        // onComplete runs whether or not the button still exists. It comes before the request is
        // forgotten, so IsWaiting can still answer true inside it.
        if (onComplete) onComplete();
        // Only forget the request this call ended: a new tap may have opened another meanwhile.
        if (auto* button = self.Get(); button && button->_waitingRequest.Id == request.Id) {
            button->_waitingRequest = {};
        }
    });
}

void ButtonIAPSupport::OnPurchaseSuccessForTurnOff(const platform::StoreProduct& product) {
    platform::Debug::Log("[PurchaseSuccess] product : " + product.Id());
    // Set before the wait is ended: the time-out may wake during the minimum time and reads this
    // flag.
    isPurchaseSuccessful = true;
    TurnOffWaitingPopUp(&ClearBlockRewardPopUp);
}

void ButtonIAPSupport::OnPurchaseFailedForTurnOff(const platform::StoreProduct&,
                                                  const platform::PurchaseFailureDescription& failure) {
    platform::Debug::Log(std::string("[PurchaseFailed] reason: ") +
                         platform::PurchaseFailureReasonName(failure.reason) +
                         " message: " + failure.message);
    // The popup takes over freeing the reward popups through its hide action; when none opens,
    // that has to happen at once or they would stay held back. An answer that comes after the
    // time-out has closed the wait opens no popup.
    TurnOffWaitingPopUp([] {
        if (!ShowPurchaseFailed || !ShowPurchaseFailed(&ClearBlockRewardPopUp)) {
            platform::Debug::LogError("[ButtonIAPSupport] no IAPPurchaseFailedPopUp template");
            ClearBlockRewardPopUp();
        }
    });
}
