#pragma once
// Diagnostics of the store's product list: what the store delivered, written to the log when the
// products have been fetched. A product's receipt is never written: it is the proof of a
// purchase, and a log is read by more people than the purchase's owner.
#include <string>
#include <vector>

#include "platform/services/store/StoreService.h"

class IAPProductsUtils {
  public:
    // "ProductCollection count: <n>" in cyan, then the list of product texts in green, each
    // "Product: [\n" + the product text with every line indented by one tab + "\n]".
    static void PrintProductCollection(const std::vector<platform::StoreProduct>& products);

    // "definition: [<definition>]\nmetadata: [<metadata>],\navailableToPurchase: <true|false>,\n"
    // "transactionID: <id>"; no receipt.
    static std::string MapToString(const platform::StoreProduct& product);
    // "id: <id>, storeSpecificId: <id>, type: <type>, enabled: <true|false>".
    static std::string MapToString(const platform::ProductDefinition& definition);
    // "localizedPriceString: <text>, localizedTitle: <title>, localizedDescription: <text>, "
    // "isoCurrencyCode: <code>, localizedPrice: <decimal>".
    static std::string MapToString(const platform::ProductMetadata& metadata);
};
