/*
 * Three triggers lead to Fill: a new id and enabling look the product up through IAPManager, while
 * a fetch event hands over the list to search. The lookup at enabling covers a fetch that ended
 * before this label subscribed.
 */
#include "shop/IAPDiscountText.h"

#include "platform/ui/Text.h"
#include "shop/IAPManager.h"
#include "ui_kit/widgets/IAPPriceFormatter.h"
#include "shop/StrikeThroughResizer.h"

void IAPDiscountText::SetProductId(const std::string& productId) {
    _productId = productId;
    FillIfKnown();
}

void IAPDiscountText::OnEnable() {
    // The flag keeps a repeated enable from adding the handler twice.
    if (!subscribed_) {
        IAPManager::ProductsFetched.Add(this, &IAPDiscountText::OnProductsFetched);
        subscribed_ = true;
    }
    FillIfKnown();
}

void IAPDiscountText::OnDisable() {
    if (!subscribed_) return;
    IAPManager::ProductsFetched.Remove(this, &IAPDiscountText::OnProductsFetched);
    subscribed_ = false;
}

void IAPDiscountText::OnProductsFetched(const std::vector<platform::StoreProduct>& products) {
    for (const auto& product : products) {
        if (product.Id() == _productId) {
            Fill(product);
            return;
        }
    }
}

void IAPDiscountText::FillIfKnown() {
    if (_productId.empty()) return;
    platform::StoreProduct product;
    // True only for a product with metadata; otherwise the label keeps its present text.
    if (IAPManager::TryGetProduct(_productId, product)) Fill(product);
}

void IAPDiscountText::Fill(const platform::StoreProduct& product) {
    if (!_txtPriceDiscount) return;
    IAPPriceMetadata metadata;
    // Only the fetch path can arrive without metadata; the formatter then gets a null pointer.
    if (product.hasMetadata) {
        metadata.localizedPriceString = product.metadata.localizedPriceString;
        metadata.localizedPrice = product.metadata.localizedPrice;
        metadata.isoCurrencyCode = product.metadata.isoCurrencyCode;
    }
    _txtPriceDiscount->SetText(
        IAPPriceFormatter::Format(product.hasMetadata ? &metadata : nullptr, _txtPriceDiscount.Get()));
    if (strikeThroughResizer) strikeThroughResizer->Resize();
}
