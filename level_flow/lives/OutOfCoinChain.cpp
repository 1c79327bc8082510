/*
 * Walks a player who is short of coins through a fixed order of offers while the popup that asked
 * is hidden and later faded back in. Run starts the walk and wraps its state in a shared record,
 * because the offers answer through callbacks that may fire long after Run has returned. The
 * out-of-coin offer conceals the popup through one callback, and its close callback enters
 * FollowUp, which picks the next offer and passes the restore along as that offer's closing
 * action. If the out-of-coin offer does not show, Run itself falls back to the starter pack and
 * then the shop. Offers are reached through an interface whose default implementation forwards
 * mostly to hooks, so an unfilled hook simply counts as an offer that shows nothing.
 */
#include "level_flow/lives/OutOfCoinChain.h"

#include <memory>
#include <utility>

#include "analytics/Metricove.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "shop/BlackFridayService.h"

namespace {

constexpr const char* kShopPopupName = "ShopPopup";

// The offer services of the game, through the hooks the offers filled.
class ServiceOffers final : public OutOfCoinOffers {
  public:
    void StarterPackTryInitPayload() override {
        // The hook is tested first because calling an empty std::function throws.
        if (auto& hook = OutOfCoinChain::Hooks().starterPackTryInitPayload) hook();
    }
    bool StarterPackCanShow() override {
        auto& hook = OutOfCoinChain::Hooks().starterPackCanShow;
        return hook && hook();
    }
    bool StarterPackShowBeforeOutOfCoin(std::function<void()> onHide) override {
        auto& hook = OutOfCoinChain::Hooks().starterPackShowBeforeOutOfCoin;
        // With an empty hook the && stops before the move and the answer is false; onHide is then
        // not run here, so the caller has to continue the chain itself.
        return hook && hook(std::move(onHide));
    }
    bool StarterPackIsPurchase() override {
        auto& hook = OutOfCoinChain::Hooks().starterPackIsPurchase;
        return hook && hook();
    }
    bool TryShowOutOfCoinPopup(const std::string& openSource, std::function<void()> beforePush,
                               std::function<void()> onClose, std::function<void()> onPurchaseComplete) override {
        auto& hook = OutOfCoinChain::Hooks().tryShowOutOfCoinPopup;
        return hook && hook(openSource, std::move(beforePush), std::move(onClose), std::move(onPurchaseComplete));
    }
    int32_t FailOffer() override {
        auto& hook = OutOfCoinChain::Hooks().failOffer;
        return hook ? hook() : 0;
    }
    bool RotationAvailableAfterOutOfCoin(RotationPackValue value, int32_t failOffer) override {
        auto& hook = OutOfCoinChain::Hooks().rotationAvailableAfterOutOfCoin;
        return hook && hook(value, failOffer);
    }
    bool RotationProcessAfterOutOfCoin(RotationPackValue value, int32_t failOffer,
                                       std::function<void()> onEnd) override {
        auto& hook = OutOfCoinChain::Hooks().rotationProcessAfterOutOfCoin;
        return hook && hook(value, failOffer, std::move(onEnd));
    }
    bool BlackFridayUnlocked() override {
        return BlackFridayService::IsUnlockSamePriceBiggerPrizeIAP() || BlackFridayService::IsUnlockBlackFridayIAP();
    }
    bool BlackFridayShowChain(std::function<void()> onHide) override {
        return BlackFridayService::ShowBlackFridayPopupChainBeforeOutOfCoin(onHide);
    }
    bool ChristmasBonusCanShow() override {
        auto& hook = OutOfCoinChain::Hooks().christmasBonusCanShow;
        return hook && hook();
    }
    bool ChristmasBonusShow(std::function<void()> onHide) override {
        auto& hook = OutOfCoinChain::Hooks().christmasBonusShow;
        return hook && hook(std::move(onHide));
    }
    bool PushShop() override {
        FrameManager* manager = FrameManager::Instance();
        // Without a frame manager, or when the push yields no frame, this answers false and Run
        // logs a warning.
        return manager && manager->Push<FrameBase>(kShopPopupName) != nullptr;
    }
};

ServiceOffers& DefaultOffers() {
    static ServiceOffers offers;
    return offers;
}

// Not owned: the object has to outlive its use here, or be replaced through SetOffers first.
OutOfCoinOffers* testOffers = nullptr;

// One run of the chain: what its callbacks share.
struct Run {
    std::string source;
    platform::Ref<platform::CanvasGroup> group;
    // Read by FollowUp at the moment the offer closes, so a purchase must be reported before the
    // close to stop further offers.
    bool purchased = false;
    // Tells Run, after a failed showing, whether there is a hidden popup to bring back.
    bool concealed = false;

    // The action holds the shared pointer, not a bare this, so the record lives until the last
    // offer has dropped its callback. The group is fetched only when the action runs, and Restore
    // ignores null.
    std::function<void()> RestoreAction(const std::shared_ptr<Run>& self) const {
        return [self] { OutOfCoinChain::Restore(self->group.Get()); };
    }
};

// A rotating pack's turn after the out-of-coin offer; a handler that shows nothing answers false
// and the caller ends the road.
bool RotationTurn(OutOfCoinOffers& offers, RotationPackValue value, const std::function<void()>& restore) {
    // The fail offer is read anew for each turn, so a turn that waited for the starter pack to
    // close uses the value of that later moment.
    return offers.RotationProcessAfterOutOfCoin(value, offers.FailOffer(), restore);
}

// The starter pack, then (unbought) the given handler's turn; every way out restores.
void StarterPackThenRotation(OutOfCoinOffers& offers, RotationPackValue value, std::function<void()> restore) {
    // Runs when the starter pack hides, maybe frames later: the offers are looked up again then.
    auto afterStarterPack = [value, restore] {
        OutOfCoinOffers& now = OutOfCoinChain::Offers();
        // A bought starter pack skips the rotating pack and restores at once. When the turn
        // answers true, that pack now holds the restore, so it must not run here as well.
        if (now.StarterPackIsPurchase() || !RotationTurn(now, value, restore)) restore();
    };
    // The call receives a copy of the lambda, so the local one can still be run directly when the
    // starter pack shows nothing.
    if (!offers.StarterPackShowBeforeOutOfCoin(afterStarterPack)) afterStarterPack();
}

// When the out-of-coin offer closed. Each offer is handed the restore as its closing action, and
// an offer that shows nothing restores at once: the popup behind must never stay invisible.
void FollowUp(const std::shared_ptr<Run>& run) {
    OutOfCoinOffers& offers = OutOfCoinChain::Offers();
    std::function<void()> restore = run->RestoreAction(run);
    if (run->purchased) {
        restore();
        return;
    }
    // A starter pack that can show claims the whole follow-up: the branch returns, and the offers
    // below are not asked. For example, with High unavailable and Low available, the player sees
    // the starter pack and then, if it stays unbought, the Low turn.
    if (offers.StarterPackCanShow()) {
        const int32_t fail = offers.FailOffer();
        if (offers.RotationAvailableAfterOutOfCoin(RotationPackValue::High, fail))
            StarterPackThenRotation(offers, RotationPackValue::High, restore);
        else if (offers.RotationAvailableAfterOutOfCoin(RotationPackValue::Low, fail))
            StarterPackThenRotation(offers, RotationPackValue::Low, restore);
        else if (!offers.StarterPackShowBeforeOutOfCoin(restore))
            restore();
        return;
    }
    if (offers.BlackFridayUnlocked()) {
        if (!offers.BlackFridayShowChain(restore)) restore();
        return;
    }
    if (offers.ChristmasBonusCanShow()) {
        if (!offers.ChristmasBonusShow(restore)) restore();
        return;
    }
    // High goes first, and Low gets a turn only if High showed nothing. Availability is not asked
    // beforehand here; the answer of the turn itself decides.
    if (RotationTurn(offers, RotationPackValue::High, restore)) return;
    if (RotationTurn(offers, RotationPackValue::Low, restore)) return;
    restore();
}

}  // namespace

OutOfCoinChain::OfferHooks& OutOfCoinChain::Hooks() {
    static OfferHooks hooks;
    return hooks;
}

OutOfCoinOffers& OutOfCoinChain::Offers() {
    // Chosen on each call, so a change made by SetOffers takes effect at the next lookup, while a
    // reference already taken keeps pointing to the earlier offers.
    return testOffers ? *testOffers : static_cast<OutOfCoinOffers&>(DefaultOffers());
}

void OutOfCoinChain::SetOffers(OutOfCoinOffers* offers) {
    testOffers = offers;
}

void OutOfCoinChain::Conceal(platform::CanvasGroup* canvasGroup) {
    if (!canvasGroup) return;
    // A fade still running, such as the one Restore starts, would keep writing alpha and bring the
    // popup back into view.
    platform::Tweens::Kill(canvasGroup);
    canvasGroup->SetAlpha(0.f);
    canvasGroup->SetInteractable(false);
    canvasGroup->SetBlocksRaycasts(false);
}

void OutOfCoinChain::Restore(platform::CanvasGroup* canvasGroup) {
    if (!canvasGroup) return;
    // Input comes back with the fade's start, so a killed fade cannot leave the popup inert.
    canvasGroup->SetInteractable(true);
    canvasGroup->SetBlocksRaycasts(true);
    // Ends any earlier fade so that a single tween drives alpha; the new one runs from the current
    // alpha to 1.
    platform::Tweens::Kill(canvasGroup);
    platform::DOFade(canvasGroup, 1.f, RestoreSeconds);
}

void OutOfCoinChain::Run(const std::string& source, platform::Ref<platform::CanvasGroup> canvasGroup) {
    OutOfCoinOffers& offers = Offers();
    // The leading :: is needed because inside this method the plain name Run means the method, not
    // the struct.
    auto run = std::make_shared<::Run>();
    run->source = source;
    run->group = canvasGroup;
    platform::Debug::Log("[OutOfCoin] short of coins: " + source);

    offers.StarterPackTryInitPayload();
    auto beforePush = [run] {
        // Set before the offer is pushed, so the mark stands even if the push then fails.
        run->concealed = true;
        OutOfCoinChain::Conceal(run->group.Get());
        BlackFridayService::CurrentIAPPlacementType = IAPPlacement::out_of_coin_ingame;
    };
    auto onPurchase = [run] { run->purchased = true; };
    auto onClose = [run] { FollowUp(run); };
    // On true the callbacks own the rest of the chain and keep the record alive through their
    // captures, so nothing below may run.
    if (offers.TryShowOutOfCoinPopup(source, beforePush, onClose, onPurchase)) return;
    // An offer that hid the popup and then could not open must not leave it invisible.
    if (run->concealed) OutOfCoinChain::Restore(run->group.Get());

    // No hide action is passed because the popup was either never concealed or has just been told
    // to fade back in.
    if (offers.StarterPackCanShow() && offers.StarterPackShowBeforeOutOfCoin(nullptr)) return;

    Metricove::Data().IAPPlacement = IAPPlacement::trigger_screen;
    if (!offers.PushShop())
        platform::Debug::LogWarning("[OutOfCoin] no offer and no shop could show for " + source);
}
