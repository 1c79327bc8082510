#include "shop/IAPProductsUtils.h"

#include <string>

#include "platform/engine/Debug.h"

void IAPProductsUtils::PrintProductCollection(const std::vector<platform::StoreProduct>& products) {
    platform::Debug::Log("ProductCollection count: " + std::to_string(products.size()));
    for (const platform::StoreProduct& product : products) {
        std::string line =
            "  " + product.Id() + " (" + platform::ProductTypeName(product.definition.type) + ")";
        if (product.hasMetadata)
            line += " " + product.metadata.localizedPriceString + " " + product.metadata.isoCurrencyCode;
        else
            line += " no price data";
        line += product.hasReceipt ? ", owned" : "";
        line += product.availableToPurchase ? "" : ", unavailable";
        platform::Debug::Log(line);
    }
}
