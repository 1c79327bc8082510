/*
 * Turns the events of the anniversary deal and its pickaxes into printed lines, and lets the host
 * buy from or close the deal's popup. For the deal, callbacks only note what happened, and
 * AnniversaryLines::Poll then prints it by comparing the claimed gifts with those of the poll
 * before, so it has to run every frame. AnniversaryPickaxeLines sums what a level earns until
 * LevelEnded prints or drops it. BuyAnniversary and CloseAnniversaryPopup keep no state and refuse
 * any other popup.
 */
#include "HostAnniversary.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

#include "HostHome.h"
#include "boot/GameEntry.h"
#include "events/seasonal/anniversary/AnniversaryEvents.h"
#include "events/seasonal/anniversary/AnniversaryService.h"
#include "events/seasonal/anniversary/ui/AnniversaryButton.h"
#include "platform/engine/Scene.h"
#include "HostSupport.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/GameObject.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/deals/anniversary/Anniversary1Plus2Configs.h"
#include "shop/deals/anniversary/Anniversary1Plus2Manager.h"
#include "shop/deals/anniversary/Anniversary1Plus2Payload.h"
#include "shop/deals/anniversary/Anniversary1Plus2Service.h"
#include "shop/deals/anniversary/ui/Anniversary1Plus2Popup.h"
#include "shop/deals/anniversary/ui/Anniversary1Plus2Timer.h"
#include "ui_kit/kit/KitButton.h"

namespace tanglory {
namespace {

// A stage's rewards as the host writes rewards ("+500 coins +1 Clean"); "nothing" without any.
std::string StageRewards(const Anniversary1Plus2RewardStage* stage) {
    std::vector<Reward> rewards;
    // A missing stage, a failed aggregation and an empty list all read as "nothing", so Poll can
    // pass null when there is no manager.
    if (!stage || !stage->TryAggregateRewards(rewards) || rewards.empty()) return "nothing";
    std::string text;
    for (const Reward& reward : rewards) text += (text.empty() ? "" : " ") + RewardText(reward);
    return text;
}

// Bit 0 stands for gift 1 and bit 1 for gift 2; without a payload no gift counts as claimed.
int32_t ClaimedMask() {
    const auto payload = Anniversary1Plus2Service::FindPayload();
    return payload ? payload->claimedFreeMask : 0;
}

bool Shows(const platform::Ref<platform::GameObject>& object) {
    return object && object->activeInHierarchy();
}

// What the player sees of gift `index` on the popup.
std::string GiftState(const Anniversary1Plus2Popup& popup, int index, int32_t claimedMask) {
    // The claimed bit wins over the lock object: with mask 2, gift 2 (index 1) reads "claimed"
    // whatever its lock shows.
    if ((claimedMask & (1 << index)) != 0) return "claimed";
    return Shows(index == 0 ? popup.firstFreeLock : popup.secondFreeLock) ? "locked" : "open";
}

// Takes the first filled slot among the popup's buy buttons, or null when none is filled.
KitButton* BuyButton(const Anniversary1Plus2Popup& popup) {
    for (const auto& button : popup.btnIap)
        if (KitButton* buy = button.Get()) return buy;
    return nullptr;
}

}  // namespace

// Holds what the callbacks saw since the last poll. They leave the printing to Poll, which can
// compare the deal's record with the one it read a frame earlier.
struct AnniversaryLines::Impl {
    platform::Ref<Anniversary1Plus2Manager> manager;
    platform::Ref<Anniversary1Plus2Popup> shownPopup;
    bool granted = false;
    // The gifts claimed when the last frame ended: a grant that claims none is the paid pack's.
    int32_t claimedBefore = 0;
    std::optional<Anniversary1Plus2EndReason> ended;
    bool finalized = false;

    void OnShown(FrameBase* frame) {
        if (frame && platform::detail::IsA<Anniversary1Plus2Popup>(*frame))
            shownPopup = platform::detail::AsKnown<Anniversary1Plus2Popup>(frame);
    }
    void OnGranting() { granted = true; }
    void OnEnded(Anniversary1Plus2EndReason reason) { ended = reason; }
    void OnFinalized() { finalized = true; }
    // Can be called with no manager followed: handlers are removed only from a manager that still
    // resolves, and then the reference is dropped.
    void Unsubscribe() {
        if (Anniversary1Plus2Manager* deal = manager.Get()) {
            deal->OnRewardGrantingAction.Remove(this, &Impl::OnGranting);
            deal->OnSessionEndAction.Remove(this, &Impl::OnEnded);
            deal->OnSessionFinalizedAction.Remove(this, &Impl::OnFinalized);
        }
        manager.Reset();
    }
    // Kept as a member so that the constructor and the destructor hand the same delegate to Add
    // and Remove.
    platform::Delegate<FrameBase*> onShown{this, &Impl::OnShown};
};

AnniversaryLines::AnniversaryLines() : impl_(std::make_unique<Impl>()) {
    FrameBase::OnFrameShown.Add(impl_->onShown);
}

// The subscriptions point into impl_, so they must be gone before it is destroyed.
AnniversaryLines::~AnniversaryLines() {
    FrameBase::OnFrameShown.Remove(impl_->onShown);
    impl_->Unsubscribe();
}

void AnniversaryLines::Poll() {
    Impl& impl = *impl_;
    // The manager is made by the boot: follow it once it exists.
    Anniversary1Plus2Manager* deal = Anniversary1Plus2Manager::Find();
    // Covers a manager that appears, is replaced or goes away: the old one is let go first, so the
    // handlers sit on one manager at a time.
    if (deal != impl.manager.Get()) {
        impl.Unsubscribe();
        if (deal) {
            deal->OnRewardGrantingAction.Add(&impl, &Impl::OnGranting);
            deal->OnSessionEndAction.Add(&impl, &Impl::OnEnded);
            deal->OnSessionFinalizedAction.Add(&impl, &Impl::OnFinalized);
            impl.manager = deal;
        }
    }
    const int32_t claimed = ClaimedMask();
    if (impl.granted) {
        impl.granted = false;
        // Leaves only the bits that are new since the last poll: claimed 3 with 1 before gives 3 &
        // ~1 = 2, so just gift 2 is printed.
        const int32_t newlyClaimed = claimed & ~impl.claimedBefore;
        if (newlyClaimed == 0) {
            Print("anniversary: granted paid " + StageRewards(deal ? deal->CurrentPaidStage() : nullptr));
        } else {
            for (int index = 0; index < 2; ++index)
                if ((newlyClaimed & (1 << index)) != 0)
                    Print(fmt::format("anniversary: granted gift {} {}", index + 1,
                                      StageRewards(deal ? deal->GetFreeStage(index) : nullptr)));
        }
    }
    // Updated on each poll, with or without a grant, so the next comparison starts from this
    // frame's state.
    impl.claimedBefore = claimed;
    if (impl.ended) {
        Print(std::string("anniversary: session end ") + ToString(*impl.ended));
        impl.ended.reset();
    }
    if (impl.finalized) {
        impl.finalized = false;
        Print("anniversary: finalized");
    }
    if (Anniversary1Plus2Popup* popup = impl.shownPopup.Get()) {
        // Cleared at once so that one showing gives one line; a later showing sets it again.
        impl.shownPopup.Reset();
        const auto payload = Anniversary1Plus2Service::FindPayload();
        const Anniversary1Plus2Timer* timer = popup->timer.Get();
        const platform::Text* countdown = timer ? timer->timerText.Get() : nullptr;
        Print(fmt::format("popup: Anniversary1Plus2Popup segment {} {}: paid {}, gift 1 {}, gift 2 {}, {}",
                          payload ? payload->segmentType : 0,
                          deal ? deal->CurrentPaidPackName() : std::string("-"),
                          payload && payload->paidBought ? "bought" : "for sale", GiftState(*popup, 0, claimed),
                          GiftState(*popup, 1, claimed), countdown ? countdown->text() : std::string("-")));
    }
}

// Earned pickaxes are only summed here and wait for LevelEnded, while the home button's animation
// is printed as it starts.
AnniversaryPickaxeLines::AnniversaryPickaxeLines()
    : earned_([this](int32_t amount) {
          // The level-win grant runs in the level's scene; a stage reward is granted at home.
          if (platform::SceneManager::GetActiveScene().name == GameEntry::GameplayScene) pending_ += amount;
      }),
      collected_([](int32_t count) { Print(fmt::format("home: anniversary button +{}", count)); }) {
    AnniversaryEvents::AddEarnPickaxes(earned_);
    AnniversaryButton::OnCollectAnimationStarted.Add(collected_);
}

AnniversaryPickaxeLines::~AnniversaryPickaxeLines() {
    AnniversaryEvents::RemoveEarnPickaxes(earned_);
    AnniversaryButton::OnCollectAnimationStarted.Remove(collected_);
}

void AnniversaryPickaxeLines::LevelEnded(bool won) {
    if (won && pending_ > 0)
        Print(fmt::format("anniversary: +{} pickaxes ({})", pending_, AnniversaryService::GetTokenBalance()));
    // Forgotten after a lost level too, or the next win would report pickaxes it did not earn.
    pending_ = 0;
}

// Makes its checks on the popup, the button and the product before it touches the store, so a
// refusal there leaves no scripted answer behind for a later purchase.
bool BuyAnniversary(FrameBase& popup, StoreAnswer answer, const ProductFilter& buys) {
    if (!platform::detail::IsA<Anniversary1Plus2Popup>(popup)) return false;
    KitButton* buy = BuyButton(*platform::detail::AsKnown<Anniversary1Plus2Popup>(&popup));
    platform::ProductButton* store = buy ? buy->GetComponent<platform::ProductButton>() : nullptr;
    const platform::Button* button = store ? store->GetComponent<platform::Button>() : nullptr;
    if (!button || !button->IsInteractable() || !platform::UIPointer::IsReachable(store->gameObject())) return false;
    // An empty filter accepts any product.
    if (buys && !buys(store->productId)) return false;
    if (std::string error; !ScriptNextStoreAnswer(answer, &error)) {
        Print("tanglory: the store cannot be scripted: " + error);
        return false;
    }
    // Printed before the tap, so the line comes ahead of whatever the purchase itself prints.
    Print("anniversary: buy " + store->productId);
    return platform::UIPointer::Click(&store->gameObject());
}

// Calls the popup's close handler directly, so it does not depend on a button being reachable.
bool CloseAnniversaryPopup(FrameBase& popup) {
    if (!platform::detail::IsA<Anniversary1Plus2Popup>(popup)) return false;
    platform::detail::AsKnown<Anniversary1Plus2Popup>(&popup)->OnClose();
    return true;
}

}  // namespace tanglory
