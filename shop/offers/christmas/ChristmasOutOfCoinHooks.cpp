/*
 * Fills the two Christmas slots of the shared out-of-coin hooks, one asking whether the bonus
 * popup can show and one showing it with the chain's onHide; unregistering sets both back to null.
 */
#include "shop/offers/christmas/ChristmasOutOfCoinHooks.h"

#include "level_flow/lives/OutOfCoinChain.h"
#include "shop/offers/christmas/ChristmasIapBonusPopup.h"

void RegisterChristmasOutOfCoinHooks() {
    OutOfCoinChain::OfferHooks& hooks = OutOfCoinChain::Hooks();
    hooks.christmasBonusCanShow = [] { return ChristmasIapBonusPopup::CanShowIapBonusOutOfCoin(); };
    hooks.christmasBonusShow = [](std::function<void()> onHide) {
        return ChristmasIapBonusPopup::ShowIapBonusBeforeOutOfCoin(onHide);
    };
}

void UnregisterChristmasOutOfCoinHooks() {
    OutOfCoinChain::OfferHooks& hooks = OutOfCoinChain::Hooks();
    hooks.christmasBonusCanShow = nullptr;
    hooks.christmasBonusShow = nullptr;
}
