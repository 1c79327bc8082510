// The ads facade's purchasing forwarders: the kit's store wrapper does the work.
#include <utility>

#include "ads/RuzIRE.h"
#include "platform/engine/Debug.h"
#include "shop/kit/PurchaseManager.h"

namespace {
constexpr const char* kNoWrapper = "[RuzIRE] no PurchaseManager in the scene: ";
}

void RuzIRE::InitializePurchasing(const std::vector<std::pair<std::string, int32_t>>& products) {
    auto* manager = PurchaseManager::Instance;
    if (!manager) {
        platform::Debug::LogError(std::string(kNoWrapper) + "purchasing not initialised");
        return;
    }
    PurchaseManager::ProductList list;
    list.reserve(products.size());
    for (const auto& [id, type] : products) {
        if (type < 0 || type > static_cast<int32_t>(platform::ProductType::Subscription)) {
            platform::Debug::LogError("[RuzIRE] product " + id + ": unknown product type " +
                                      std::to_string(type) + "; skipped");
            continue;
        }
        list.emplace_back(id, static_cast<platform::ProductType>(type));
    }
    manager->InitializePurchasing(list);
}

void RuzIRE::PurchaseProduct(const std::string& productId, std::function<void()> onSuccess,
                             std::function<void(int32_t)> onFail) {
    auto* manager = PurchaseManager::Instance;
    if (!manager) {
        platform::Debug::LogError(std::string(kNoWrapper) + "purchase of " + productId + " not started");
        return;
    }
    std::function<void(platform::PurchaseFailureReason)> fail;
    if (onFail) {
        fail = [onFail = std::move(onFail)](platform::PurchaseFailureReason reason) {
            onFail(static_cast<int32_t>(reason));
        };
    }
    manager->BuyProduct(productId, std::move(onSuccess), std::move(fail));
}

std::string RuzIRE::GetProductPrice(const std::string& productId) {
    auto* manager = PurchaseManager::Instance;
    if (!manager) {
        platform::Debug::LogError(std::string(kNoWrapper) + "no price for " + productId);
        return "";
    }
    return manager->GetProductPrice(productId);
}

void RuzIRE::PushAFEvent(const std::string& eventName, const std::map<std::string, std::string>& values) {
    AddTrackingEventAppsflyer(eventName, values);
}
