/*
 * Turns store products into readable log text. PrintProductCollection logs the count, builds one
 * block per product through the MapToString overloads and hands the blocks to the log as one list.
 * The product overload calls the definition and metadata ones and keeps line breaks between its
 * parts, which TabLine then indents. No state is kept, and a new product field stays out of the
 * log until it is added here.
 */
#include "shop/IAPProductsUtils.h"

#include "framework/util/LogUtils.h"
#include "ui_kit/kit/StringUtils.h"

namespace {

constexpr LogUtils::Color kCyan{0.f, 1.f, 1.f, 1.f};

const char* Flag(bool value) {
    return value ? "true" : "false";
}

}  // namespace

void IAPProductsUtils::PrintProductCollection(const std::vector<platform::StoreProduct>& products) {
    LogUtils::Log("ProductCollection count: " + std::to_string(products.size()), kCyan);
    // With no products the count line reads 0 and an empty list is still passed to LogList.
    std::vector<std::string> texts;
    texts.reserve(products.size());
    for (const platform::StoreProduct& product : products)
        texts.push_back("Product: [\n" + StringUtils::TabLine(MapToString(product)) + "\n]");
    LogUtils::LogList(&texts, LogUtils::Color::green());
}

std::string IAPProductsUtils::MapToString(const platform::StoreProduct& product) {
    // The chain starts with a std::string, so each literal and each Flag result is appended to a
    // string; two bare literals could not be joined with +.
    return "definition: [" + MapToString(product.definition) + "]\nmetadata: [" + MapToString(product.metadata) +
           "],\n" + "availableToPurchase: " + Flag(product.availableToPurchase) + ",\n" +
           "transactionID: " + product.transactionId;
}

std::string IAPProductsUtils::MapToString(const platform::ProductDefinition& definition) {
    return "id: " + definition.id + ", storeSpecificId: " + definition.StoreSpecificId() +
           ", type: " + platform::ProductTypeName(definition.type) + ", enabled: " + Flag(definition.enabled);
}

std::string IAPProductsUtils::MapToString(const platform::ProductMetadata& metadata) {
    return "localizedPriceString: " + metadata.localizedPriceString + ", localizedTitle: " +
           metadata.localizedTitle + ", localizedDescription: " + metadata.localizedDescription +
           ", isoCurrencyCode: " + metadata.isoCurrencyCode + ", localizedPrice: " +
           metadata.localizedPrice.ToString();
}
