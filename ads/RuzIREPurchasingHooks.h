#pragma once
// The ads facade's purchasing forwarders reach the store wrapper through these: the wrapper lies
// above the ads (the purchase kit), so the boot sets them. present answers whether a wrapper is in
// the scene; the others are called only then.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/store/StoreService.h"

struct RuzIREPurchasingHooks {
    std::function<bool()> present;
    std::function<void(const std::vector<std::pair<std::string, platform::ProductType>>& products)>
        initialize;
    std::function<void(const std::string& productId, std::function<void()> onSuccess,
                       std::function<void(platform::PurchaseFailureReason)> onFail)>
        buy;
    std::function<std::string(const std::string& productId)> price;

    static inline RuzIREPurchasingHooks& Current() {
        static RuzIREPurchasingHooks hooks;
        return hooks;
    }
};
