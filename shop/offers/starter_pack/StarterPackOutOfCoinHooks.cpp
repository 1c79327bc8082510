/*
 * Connects the out-of-coin chain to the starter pack by filling four function slots in the chain's
 * shared hook table, each forwarding to the service. Unregistering empties the same four slots.
 */
#include "shop/offers/starter_pack/StarterPackOutOfCoinHooks.h"

#include "level_flow/lives/OutOfCoinChain.h"
#include "shop/offers/starter_pack/StarterPackIapService.h"

void RegisterStarterPackOutOfCoinHooks() {
    // Held by reference: assignments to a copy would leave the chain's own table unchanged.
    OutOfCoinChain::OfferHooks& hooks = OutOfCoinChain::Hooks();
    hooks.starterPackTryInitPayload = [] { StarterPackIapService::TryInitPayload(); };
    hooks.starterPackCanShow = [] { return StarterPackIapService::CanShow(); };
    hooks.starterPackShowBeforeOutOfCoin = [](std::function<void()> onHide) {
        return StarterPackIapService::ShowBeforeOutOfCoin(onHide);
    };
    hooks.starterPackIsPurchase = [] { return StarterPackIapService::IsPurchase(); };
}

void UnregisterStarterPackOutOfCoinHooks() {
    OutOfCoinChain::OfferHooks& hooks = OutOfCoinChain::Hooks();
    hooks.starterPackTryInitPayload = nullptr;
    hooks.starterPackCanShow = nullptr;
    hooks.starterPackShowBeforeOutOfCoin = nullptr;
    hooks.starterPackIsPurchase = nullptr;
}
