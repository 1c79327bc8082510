/*
 * Prints what happens to the purchase bonus offer and can press its buy button. Event handlers
 * only store what they saw in Impl, and Poll turns that into lines on a later call, so a line can
 * combine the state at the event with the state after it. BuyPurchaseBonus stands apart from this:
 * it works on the popup it is given and shares no state with the lines.
 */
#include "HostPurchaseBonus.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "HostHome.h"
#include "HostSupport.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/deals/purchase_bonus/PurchaseBonusConfigs.h"
#include "shop/deals/purchase_bonus/PurchaseBonusManager.h"
#include "shop/deals/purchase_bonus/PurchaseBonusPayload.h"
#include "shop/deals/purchase_bonus/PurchaseBonusService.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusPopup.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusRewardDisplayer.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusTimer.h"

namespace tanglory {
namespace {

// Without a payload the progression reads as 0, so both ends of the session line can be printed
// even when no session data exists.
int32_t Progression() {
    const auto payload = PurchaseBonusService::FindPayLoad();
    return payload ? payload->progression : 0;
}

// The rewards of the offer's stage, as the host writes rewards ("+500 coins +90 min unlimited hearts").
std::string StageRewards(const PurchaseBonusManager& manager) {
    // The offer's set picks the strategy and its tier picks the stage in that strategy's table. A
    // gap anywhere on the way, or a stage that yields no rewards, gives "nothing", so the result
    // is never empty.
    const PurchaseBonusOffer offer = manager.CurrentOffer();
    const PurchaseBonusStrategy* strategy = manager.GetStrategyBySet(offer.Set);
    const auto* table = strategy ? strategy->RewardStages() : nullptr;
    if (!table) return "nothing";
    const auto it = table->find(offer.Tier);
    std::vector<Reward> rewards;
    if (it == table->end() || !it->second || !it->second->TryAggregateRewards(rewards) || rewards.empty())
        return "nothing";
    std::string text;
    for (const Reward& reward : rewards) text += (text.empty() ? "" : " ") + RewardText(reward);
    return text;
}

}  // namespace

// What the handlers leave for the next Poll. There is one slot per kind of event, not a queue: a
// second popup shown or session ended before that Poll replaces the first.
struct PurchaseBonusLines::Impl {
    platform::Ref<PurchaseBonusManager> manager;
    platform::Ref<PurchaseBonusPopup> shownPopup;
    std::string granted;
    int32_t before = 0;
    std::optional<PurchaseBonusEndReason> ended;

    void OnShown(FrameBase* frame) {
        if (frame && platform::detail::IsA<PurchaseBonusPopup>(*frame))
            shownPopup = platform::detail::AsKnown<PurchaseBonusPopup>(frame);
    }
    void OnGranting() {
        // The rewards are turned into text now, while the manager's current offer is still the one
        // being granted; by the time Poll prints, it may have moved on.
        if (PurchaseBonusManager* bonus = manager.Get()) granted = StageRewards(*bonus);
    }
    void OnEnded(PurchaseBonusEndReason reason) {
        // Raised before the progression moves: the line is printed at the frame's end.
        before = Progression();
        ended = reason;
    }
    void Unsubscribe() {
        // The Ref reads null once the manager is destroyed, and then there is nothing left to
        // detach from.
        if (PurchaseBonusManager* bonus = manager.Get()) {
            bonus->OnRewardGrantingAction.Remove(this, &Impl::OnGranting);
            bonus->OnSessionEndAction.Remove(this, &Impl::OnEnded);
        }
        manager.Reset();
    }
    platform::Delegate<FrameBase*> onShown{this, &Impl::OnShown};
};

PurchaseBonusLines::PurchaseBonusLines() : impl_(std::make_unique<Impl>()) {
    FrameBase::OnFrameShown.Add(impl_->onShown);
}

PurchaseBonusLines::~PurchaseBonusLines() {
    FrameBase::OnFrameShown.Remove(impl_->onShown);
    // The manager's events hold a pointer to Impl, so they must be detached before impl_ is freed.
    impl_->Unsubscribe();
}

void PurchaseBonusLines::Poll() {
    Impl& impl = *impl_;
    // The manager is made by the boot: follow it once it exists.
    PurchaseBonusManager* bonus = PurchaseBonusManager::Find();
    // Subscribes only when the manager changes. Adding the handlers on each call would make one
    // event run them many times, and a replaced manager has to be let go before the new one is
    // followed.
    if (bonus != impl.manager.Get()) {
        impl.Unsubscribe();
        if (bonus) {
            bonus->OnRewardGrantingAction.Add(&impl, &Impl::OnGranting);
            bonus->OnSessionEndAction.Add(&impl, &Impl::OnEnded);
            impl.manager = bonus;
        }
    }
    if (PurchaseBonusPopup* popup = impl.shownPopup.Get()) {
        // Cleared before printing, so each showing gives one line however many frames the popup
        // stays up.
        impl.shownPopup.Reset();
        const PurchaseBonusTimer* timer = popup->timer.Get();
        const platform::Text* countdown = timer ? timer->timerText.Get() : nullptr;
        const PurchaseBonusRewardDisplayer* rewards = popup->rewardDisplayer.Get();
        Print(fmt::format("popup: PurchaseBonusPopup set {} tier {} {} {}", popup->CachedSet(), popup->CachedTier(),
                          bonus ? bonus->CurrentPackName() : std::string("Unknown Pack"),
                          countdown ? countdown->text() : std::string("-")));
        (void)rewards;
    }
    if (impl.ended) {
        const PurchaseBonusEndReason reason = *impl.ended;
        impl.ended.reset();
        std::string line = "purchase bonus: ";
        // The granted text appears only for a purchase, but it is cleared after any ending so it
        // can't leak into a later session's line. A progression of 2 at the event that reads 3
        // here prints "progression 2 → 3".
        if (reason == PurchaseBonusEndReason::Bought) line += "granted " + (impl.granted.empty() ? "nothing" : impl.granted) + ", ";
        impl.granted.clear();
        Print(line + "session end " + ToString(reason) +
              fmt::format(", progression {} \u2192 {}", impl.before, Progression()));
    }
}

// True only when the click was delivered. The popup type, the button's state and reach, and the
// product filter are checked before the store's answer is scripted, so a refusal at any of them
// leaves no answer waiting for some other purchase. An empty filter accepts every product.
bool BuyPurchaseBonus(FrameBase& popup, StoreAnswer answer, const ProductFilter& buys) {
    if (!platform::detail::IsA<PurchaseBonusPopup>(popup)) return false;
    auto* bonus = platform::detail::AsKnown<PurchaseBonusPopup>(&popup);
    PurchaseBonusRewardDisplayer* rewards = bonus->rewardDisplayer.Get();
    platform::ProductButton* store = rewards ? rewards->purchaseButton.Get() : nullptr;
    const platform::Button* button = store ? store->GetComponent<platform::Button>() : nullptr;
    if (!button || !button->IsInteractable() || !platform::UIPointer::IsReachable(store->gameObject())) return false;
    if (buys && !buys(store->productId)) return false;
    // Set before the click, because the click starts the purchase that this answer is meant for.
    if (std::string error; !ScriptNextStoreAnswer(answer, &error)) {
        Print("tanglory: the store cannot be scripted: " + error);
        return false;
    }
    Print("purchase bonus: buy " + store->productId);
    return platform::UIPointer::Click(&store->gameObject());
}

}  // namespace tanglory
