#pragma once
// The project's default product catalogue: every product the game sells, with its type and the
// store list prices set up for it ("googlePrice" in the store's base currency, USD). The embedded
// store sells exactly these products and answers their prices; the game reads the list prices
// where the store's own answer is not there yet (price labels, segmentation by spend).
//
// Data, not code: the resource "IAPProductCatalog.json" ({"products": [{"id", "type",
// "googlePrice", "applePrice"}]}). A missing or broken file logs an error and gives an empty
// catalogue; a broken row is skipped with an error.
#include <string>
#include <vector>

#include "platform/services/store/StoreService.h"
#include "platform/text/Decimal.h"

namespace platform {

struct ProductCatalogItem {
    std::string id;
    ProductType type = ProductType::Consumable;
    Decimal googlePrice;
    Decimal applePrice;
};

class ProductCatalog {
  public:
    static constexpr const char* ResourcePath = "IAPProductCatalog";

    // The catalogue read from the current resource folder, once per folder (later calls answer
    // the same object).
    static const ProductCatalog& LoadDefault();
    // Reads a catalogue from JSON text; errors are logged and the broken rows skipped.
    static ProductCatalog FromJson(const std::string& text);
    // Test seam: forgets the loaded default.
    static void ResetDefaultForTests();

    std::vector<ProductCatalogItem> allProducts;

    // The first item with the id, or null.
    const ProductCatalogItem* Find(const std::string& id) const;
    // Every item as the store registration needs it.
    std::vector<ProductDefinition> Definitions() const;
};

}  // namespace platform
