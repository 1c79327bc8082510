// The ads facade's purchasing forwarders: the kit's store wrapper does the work, reached through
// the hooks the boot sets.
#include <utility>

#include "ads/RuzIRE.h"
#include "ads/RuzIREPurchasingHooks.h"
#include "platform/engine/Debug.h"

namespace {
constexpr const char* kNoWrapper = "[RuzIRE] no PurchaseManager in the scene: ";

// The hook is tested before it is called because calling an empty std::function throws
// std::bad_function_call. Each forwarder asks again on every call, so the answer is never cached.
bool HasWrapper() { return RuzIREPurchasingHooks::Current().present && RuzIREPurchasingHooks::Current().present(); }
}

void RuzIRE::InitializePurchasing(const std::vector<std::pair<std::string, int32_t>>& products) {
    if (!HasWrapper()) {
        platform::Debug::LogError(std::string(kNoWrapper) + "purchasing not initialised");
        return;
    }
    std::vector<std::pair<std::string, platform::ProductType>> list;
    list.reserve(products.size());
    for (const auto& [id, type] : products) {
        // The range is checked on the raw integer, before the cast: 0 up to Subscription passes,
        // while -1 or Subscription + 1 is logged and left out. One bad entry does not stop the
        // rest, and if all are bad the wrapper still gets an empty list.
        if (type < 0 || type > static_cast<int32_t>(platform::ProductType::Subscription)) {
            platform::Debug::LogError("[RuzIRE] product " + id + ": unknown product type " +
                                      std::to_string(type) + "; skipped");
            continue;
        }
        list.emplace_back(id, static_cast<platform::ProductType>(type));
    }
    RuzIREPurchasingHooks::Current().initialize(list);
}

void RuzIRE::PurchaseProduct(const std::string& productId, std::function<void()> onSuccess,
                             std::function<void(int32_t)> onFail) {
    if (!HasWrapper()) {
        platform::Debug::LogError(std::string(kNoWrapper) + "purchase of " + productId + " not started");
        return;
    }
    std::function<void(platform::PurchaseFailureReason)> fail;
    // An empty onFail leaves fail empty too. Wrapping it regardless would give a callable that
    // looks set but throws when the purchase fails.
    if (onFail) {
        fail = [onFail = std::move(onFail)](platform::PurchaseFailureReason reason) {
            onFail(static_cast<int32_t>(reason));
        };
    }
    RuzIREPurchasingHooks::Current().buy(productId, std::move(onSuccess), std::move(fail));
}

std::string RuzIRE::GetProductPrice(const std::string& productId) {
    if (!HasWrapper()) {
        platform::Debug::LogError(std::string(kNoWrapper) + "no price for " + productId);
        return "";
    }
    return RuzIREPurchasingHooks::Current().price(productId);
}

// Going through the attribution relay also records the event and its values in the kept lists.
void RuzIRE::PushAFEvent(const std::string& eventName, const std::map<std::string, std::string>& values) {
    AddTrackingEventAppsflyer(eventName, values);
}
