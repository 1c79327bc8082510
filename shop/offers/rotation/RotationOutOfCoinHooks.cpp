/*
 * Plugs both rotations into the out-of-coin chain through two hooks: one asks whether a rotation
 * may show its popup for a given failOffer, the other runs its turn and passes onEnd along.
 */
#include "shop/offers/rotation/RotationOutOfCoinHooks.h"

#include "level_flow/lives/OutOfCoinChain.h"
#include "shop/offers/rotation/RotationRandomBoostPackService.h"

namespace {

// Looked up on each hook call, so no handler reference is stored. Every value other than High goes
// to the low-value rotation.
RotationRandomBoostPackHandler& Handler(RotationPackValue value) {
    return value == RotationPackValue::High ? RotationRandomBoostPackService::HighValueRotationHandler()
                                            : RotationRandomBoostPackService::LowValueRotationHandler();
}

}  // namespace

void RegisterRotationOutOfCoinHooks() {
    OutOfCoinChain::OfferHooks& hooks = OutOfCoinChain::Hooks();
    hooks.rotationAvailableAfterOutOfCoin = [](RotationPackValue value, int32_t failOffer) {
        return Handler(value).IsAvailbaleToShowPopUpAfterOOC(failOffer);
    };
    hooks.rotationProcessAfterOutOfCoin = [](RotationPackValue value, int32_t failOffer,
                                             std::function<void()> onEnd) {
        return Handler(value).ProcessingEventAfterTurnOfOOC(failOffer, onEnd);
    };
}

void UnregisterRotationOutOfCoinHooks() {
    OutOfCoinChain::OfferHooks& hooks = OutOfCoinChain::Hooks();
    // Clears exactly the hooks that registration sets; a new one needs its reset here too.
    hooks.rotationAvailableAfterOutOfCoin = nullptr;
    hooks.rotationProcessAfterOutOfCoin = nullptr;
}
