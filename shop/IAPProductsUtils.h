#pragma once
// Diagnostics of the store's product list.
#include <vector>

#include "platform/services/store/StoreService.h"

class IAPProductsUtils {
  public:
    // Logs "ProductCollection count: <n>" and one line per product (id, type, price text, ISO
    // code, receipt flag, availability); no other effect. The receipt itself is never logged.
    static void PrintProductCollection(const std::vector<platform::StoreProduct>& products);
};
