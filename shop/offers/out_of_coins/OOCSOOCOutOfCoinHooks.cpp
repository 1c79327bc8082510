/*
 * Plugs the coin-offer router into the out-of-coin chain by filling two of its hooks, and empties
 * them again on unregistering.
 */
#include "shop/offers/out_of_coins/OOCSOOCOutOfCoinHooks.h"

#include "level_flow/lives/OutOfCoinChain.h"
#include "shop/offers/out_of_coins/OOCSOOCService.h"

void RegisterOOCSOOCOutOfCoinHooks() {
    OutOfCoinChain::OfferHooks& hooks = OutOfCoinChain::Hooks();
    hooks.tryShowOutOfCoinPopup = [](const std::string& openSource, std::function<void()> beforePush,
                                     std::function<void()> onClose, std::function<void()> onPurchaseComplete) {
        return OOCSOOCService::TryShowPopup(openSource, beforePush, onClose, onPurchaseComplete);
    };
    // The count is read on each call, so the chain sees failures added after registration.
    hooks.failOffer = [] { return OOCSOOCService::FailOffer; };
}

void UnregisterOOCSOOCOutOfCoinHooks() {
    OutOfCoinChain::OfferHooks& hooks = OutOfCoinChain::Hooks();
    hooks.tryShowOutOfCoinPopup = nullptr;
    hooks.failOffer = nullptr;
}
