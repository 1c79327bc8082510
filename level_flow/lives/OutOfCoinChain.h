#pragma once
// The offers a coin purchase runs when the player is short of coins: the buy-hearts, buy-booster,
// add-box and continue popups each call OutOfCoinChain::Run with their source text and their own
// canvas group. The order: prepare the starter pack; the out-of-coin offer (which first turns
// the calling popup invisible and inert) and, when it closes, the follow-up offers; else the
// starter pack; else the shop. Every branch that hid the calling popup ends by fading it back
// in, including a branch whose offer shows nothing: a popup left at alpha 0 would lock the
// level.
//
// The offers are reached through OutOfCoinOffers, so tests can put fakes behind the chain.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Object.h"

namespace platform {
class CanvasGroup;
}

// Which rotating boost-pack handler a follow-up asks.
enum class RotationPackValue : int32_t { High = 0, Low = 1 };

// What the chain asks of the offer services. Each Show… answers whether it showed something; when
// it did, it runs onHide exactly once when that offer is over (also when it closes unbought).
class OutOfCoinOffers {
  public:
    virtual ~OutOfCoinOffers() = default;

    virtual void StarterPackTryInitPayload() = 0;
    virtual bool StarterPackCanShow() = 0;
    virtual bool StarterPackShowBeforeOutOfCoin(std::function<void()> onHide) = 0;
    virtual bool StarterPackIsPurchase() = 0;

    // The out-of-coin offer: when one is due, runs beforePush, shows it and answers true; onClose
    // when it closes, onPurchaseComplete on a purchase.
    virtual bool TryShowOutOfCoinPopup(const std::string& openSource, std::function<void()> beforePush,
                                       std::function<void()> onClose,
                                       std::function<void()> onPurchaseComplete) = 0;
    virtual int32_t FailOffer() = 0;

    virtual bool RotationAvailableAfterOutOfCoin(RotationPackValue value, int32_t failOffer) = 0;
    // The handler takes its turn after an out-of-coin showing: true when it showed its pack and
    // will run onEnd when that closes.
    virtual bool RotationProcessAfterOutOfCoin(RotationPackValue value, int32_t failOffer,
                                               std::function<void()> onEnd) = 0;

    virtual bool BlackFridayUnlocked() = 0;
    virtual bool BlackFridayShowChain(std::function<void()> onHide) = 0;

    virtual bool ChristmasBonusCanShow() = 0;
    virtual bool ChristmasBonusShow(std::function<void()> onHide) = 0;

    // Pushes the coin shop; false when it could not be shown.
    virtual bool PushShop() = 0;
};

class OutOfCoinChain {
  public:
    // The calling popup fades back in over this long.
    static constexpr float RestoreSeconds = 0.2f;

    // Runs the chain for the popup whose canvas group is given (empty: the chain still runs, but
    // cannot hide or restore the popup; the popup logs its missing group itself).
    static void Run(const std::string& source, platform::Ref<platform::CanvasGroup> canvasGroup);

    // beforePush: the calling popup turns invisible and inert.
    static void Conceal(platform::CanvasGroup* canvasGroup);
    // The closing action of every offer: fade back to alpha 1 and take input again.
    static void Restore(platform::CanvasGroup* canvasGroup);

    // The offers behind the chain: the real services unless a test set its own (nullptr puts the
    // real ones back; the caller keeps ownership).
    static OutOfCoinOffers& Offers();
    static void SetOffers(OutOfCoinOffers* offers);

    // The offer features' answers the real services forward to, one hook per question; each offer
    // fills its own at boot and clears them when unwired. An offer left out shows nothing (its
    // questions answer false, its fail offer is 0).
    struct OfferHooks {
        std::function<void()> starterPackTryInitPayload;
        std::function<bool()> starterPackCanShow;
        std::function<bool(std::function<void()> onHide)> starterPackShowBeforeOutOfCoin;
        std::function<bool()> starterPackIsPurchase;
        std::function<bool(const std::string& openSource, std::function<void()> beforePush,
                           std::function<void()> onClose, std::function<void()> onPurchaseComplete)>
            tryShowOutOfCoinPopup;
        std::function<int32_t()> failOffer;
        std::function<bool(RotationPackValue value, int32_t failOffer)> rotationAvailableAfterOutOfCoin;
        std::function<bool(RotationPackValue value, int32_t failOffer, std::function<void()> onEnd)>
            rotationProcessAfterOutOfCoin;
        std::function<bool()> christmasBonusCanShow;
        std::function<bool(std::function<void()> onHide)> christmasBonusShow;
    };
    static OfferHooks& Hooks();
};
