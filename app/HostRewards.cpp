/*
 * Turns what the player is shown of purchases and gifts into printed lines. The VIP pass part
 * compares the player record with the values of the previous poll and infers a purchase or a daily
 * claim from the differences. The popup part learns of popups from the global frame events, whose
 * handlers only update references, counters and flags; its Poll then prints the items, taps the
 * popup away if asked to, and follows the coins after a close. Those handlers capture the object,
 * so its destructor has to remove them.
 */
#include "HostRewards.h"

#include "HostBuy.h"
#include "HostHome.h"
#include "HostSupport.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "boot/GameEntry.h"
#include "ui_kit/frames/FrameBase.h"
#include "home/screen/HomeFrame.h"
#include "ui_kit/widgets/ResourcesBar.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "player_data/record/GameData.h"
#include "events/streaks/season_pass/MasterPassPurchaseSuccessPopup.h"
#include "shop/presentation/PurchaseSuccessItem.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "shop/vip/NoAdsVipPass.h"
#include "shop/vip/NoAdsVipPassConfigSO.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/SplashItem.h"

namespace tanglory {

// ---------------------------------------------------------------- VIP pass

namespace {

// Counts from the Unix epoch: 86400 gives "1970-01-02 00:00:00".
std::string UtcText(int64_t unixSeconds) {
    const platform::DateTime epoch(1970, 1, 1, 0, 0, 0, platform::DateTimeKind::Utc);
    return (epoch + platform::TimeSpan::FromSeconds(static_cast<double>(unixSeconds))).ToString("yyyy-MM-dd HH:mm:ss");
}

// Takes a zero-based index, while Seen::slot is one higher: slot 1 is index 0, and slot 0 becomes
// -1 and gives null. Null also comes back without a config or for an index past its packs, so
// callers have to check.
const NoAdsVipPassConfigSO::Pack* PackAt(int32_t index) {
    const NoAdsVipPassConfigSO* config = NoAdsVipPass::Config();
    if (!config || index < 0 || index >= static_cast<int32_t>(config->packs.size())) return nullptr;
    return &config->packs[static_cast<size_t>(index)];
}

}  // namespace

void VipPassLines::Poll() {
    // From the loaded save on (the boot's start routine loads it), and afresh for a record the game
    // made anew (a restore, a deleted save): only changes within one record are the player's.
    const GameData* data = GameData::Instance();
    const GameEntry* entry = BootEntry();
    if (!data || !entry || !entry->IsStartRoutineDone()) return;
    // Filled by position, so the order must match Seen's members; several share a type, and a swap
    // would still compile.
    const Seen now{data->VipPassPurchaseCount(), data->VipPassGiftsRemaining(), data->VipPassPack() + 1,
                   data->VipPassLastClaimDay(), data->Coin()};
    // The first reading is only a baseline. Compared with zeros instead, a loaded save with 3 past
    // purchases would print as a new one.
    if (!seen_ || data != record_) {
        seen_ = now;
        record_ = data;
        return;
    }
    const Seen before = *seen_;
    // Moved on before the comparisons, so a change is reported once at most, whichever branch
    // returns.
    seen_ = now;
    if (now.purchases > before.purchases) {
        const NoAdsVipPassConfigSO::Pack* pack = PackAt(now.slot - 1);
        Print(fmt::format("vip pass: {} days until {} UTC, {} gifts left", pack ? pack->days : 0,
                          UtcText(data->VipPassExpiryUtc()), now.gifts));
        // Returning here keeps a purchase's own changes to the gifts and the claim day from being
        // read as a claim.
        return;
    }
    // A claim takes one gift and moves the claim day on, with the pack unchanged (the expiry's
    // clear takes every gift and the slot with it).
    if (now.slot == before.slot && now.slot > 0 && now.gifts == before.gifts - 1 && now.claimDay != before.claimDay) {
        const NoAdsVipPassConfigSO::Pack* pack = PackAt(now.slot - 1);
        std::string text;
        // Sums the coins the gift lists, to be set against the record's gain since the last poll.
        // With 100 listed, a move from 500 to 600 adds no line, while 500 to 650 prints the
        // mismatch.
        int64_t coins = 0;
        // A null pack gives an empty list, so the line then says "nothing".
        for (const Reward& reward : pack ? pack->dailyRewards : std::vector<Reward>{}) {
            text += (text.empty() ? "" : ", ") + RewardText(reward);
            if (reward.type == Reward::Type::Coins) coins += reward.amount;
        }
        Print(fmt::format("vip gift: {} ({} left)", text.empty() ? std::string("nothing") : text, now.gifts));
        // The line lists the pack's gift; the record tells what came.
        if (now.coins - before.coins != coins)
            Print(fmt::format("tanglory: vip gift: lists {} coins but the record gained {}", coins,
                              now.coins - before.coins));
    }
}

// ---------------------------------------------------------------- purchase-success popup

struct SuccessPopupLines::Impl {
    // The popup that shows, and the one whose close is being followed.
    platform::Ref<PurchaseSuccessPopup> popup;
    // Kept after popup is cleared, because Poll still asks it for the flown coins and the bar. If
    // it no longer resolves, Poll takes that as no coins and no bar.
    platform::Ref<PurchaseSuccessPopup> closed;
    // The season pass's own success popup (it flies no coins).
    platform::Ref<MasterPassPurchaseSuccessPopup> passPopup;
    // Reset at each showing, so the pass popup's lines print once per showing and not on every
    // poll.
    bool passItemsPrinted = false;
    // Both delegates are stored so that the destructor can remove the same ones the constructor
    // added.
    platform::Delegate<FrameBase*> shown;
    platform::Delegate<FrameBase*> hidden;
};

SuccessPopupLines::SuccessPopupLines(bool tapAway) : impl_(std::make_unique<Impl>()), tapAway_(tapAway) {
    impl_->shown = [this](FrameBase* frame) {
        if (frame && platform::detail::IsA<MasterPassPurchaseSuccessPopup>(*frame)) {
            impl_->passPopup = platform::detail::AsKnown<MasterPassPurchaseSuccessPopup>(frame);
            impl_->passItemsPrinted = false;
            ++shown_;
            return;
        }
        if (!frame || !platform::detail::IsA<PurchaseSuccessPopup>(*frame)) return;
        impl_->popup = platform::detail::AsKnown<PurchaseSuccessPopup>(frame);
        ++shown_;
        itemsPrinted_ = false;
    };
    impl_->hidden = [this](FrameBase* frame) {
        // Closes without opening a flight, so this popup does not hold Settled() back once it is
        // hidden.
        if (frame && frame == impl_->passPopup.Get()) {
            ++closed_;
            impl_->passPopup = nullptr;
            return;
        }
        // The event comes for other frames too; this check keeps closed_ from counting any that is
        // not the tracked popup.
        if (!frame || frame != impl_->popup.Get()) return;
        ++closed_;
        impl_->closed = impl_->popup;
        impl_->popup = nullptr;
        // Opened for each close, with coins or without: Poll finds out how many flew, and
        // Settled() stays false until it has.
        flightOpen_ = true;
        flightSince_ = platform::Time::timeAsDouble();
    };
    FrameBase::OnFrameShown.Add(impl_->shown);
    FrameBase::OnFrameHidden.Add(impl_->hidden);
}

SuccessPopupLines::~SuccessPopupLines() {
    FrameBase::OnFrameShown.Remove(impl_->shown);
    FrameBase::OnFrameHidden.Remove(impl_->hidden);
}

// Asking for itemsPrinted_ as well means the host does not tap a popup away before its lines are
// out.
PurchaseSuccessPopup* SuccessPopupLines::Ready() const {
    PurchaseSuccessPopup* popup = impl_->popup.Get();
    return popup && itemsPrinted_ && popup->gameObject().activeInHierarchy() && popup->IsWaitingForTap() ? popup
                                                                                                         : nullptr;
}

// A missing, inactive or covered mask gives false with no click sent. Poll ignores the result and
// tries again after the tap gap while the popup is still ready.
bool SuccessPopupLines::TapAway() {
    PurchaseSuccessPopup* popup = Ready();
    KitButton* mask = popup ? popup->btnMask.Get() : nullptr;
    if (!mask || !mask->gameObject().activeInHierarchy() || !platform::UIPointer::IsReachable(mask->gameObject()))
        return false;
    return platform::UIPointer::Click(&mask->gameObject());
}

void SuccessPopupLines::PollPassPopup() {
    MasterPassPurchaseSuccessPopup* popup = impl_->passPopup.Get();
    KitButton* mask = popup ? popup->btnMask.Get() : nullptr;
    // The items are all in once the play sequence shows the mask.
    if (!mask || !mask->gameObject().activeInHierarchy()) return;
    if (!impl_->passItemsPrinted) {
        impl_->passItemsPrinted = true;
        std::string items;
        for (const auto& shown : popup->ShownItems())
            if (const PurchaseSuccessItem* item = shown.Get())
                items += (items.empty() ? "" : ", ") + RewardTypeName(item->ShownType()) + " " +
                         std::to_string(item->ShownQuantity());
        Print("success popup: " + popup->PurchaseSuccessTitle());
        Print("success popup items: " + (items.empty() ? std::string("none") : items));
    }
    if (const double now = platform::Time::timeAsDouble();
        tapAway_ && now >= tapAt_ && platform::UIPointer::IsReachable(mask->gameObject())) {
        // tapAt_ is shared with the ordinary popup, so the gap holds across both kinds: after a
        // tap at 12.0 s neither is tapped before 12.5 s. Here the gap starts only when the mask
        // can be reached.
        tapAt_ = now + kTapGapSeconds;
        platform::UIPointer::Click(&mask->gameObject());
    }
}

void SuccessPopupLines::Poll() {
    PollPassPopup();
    // The items are all in once the play sequence waits for the tap.
    if (PurchaseSuccessPopup* popup = impl_->popup.Get(); popup && !itemsPrinted_ && popup->IsWaitingForTap()) {
        // Set before the tap check below, which goes through Ready(), so printing and the first
        // tap can happen in the same poll.
        itemsPrinted_ = true;
        std::string items;
        for (const PurchaseSuccessPopup::ShownItem& item : popup->ShowOrder())
            items += (items.empty() ? "" : ", ") +
                     (item.custom ? std::string("picture") : RewardTypeName(item.type) + " " + std::to_string(item.amount));
        Print("success popup: " + popup->ShownTitle());
        Print("success popup items: " + (items.empty() ? std::string("none") : items));
    }
    if (const double now = platform::Time::timeAsDouble(); tapAway_ && Ready() && now >= tapAt_) {
        tapAt_ = now + kTapGapSeconds;
        TapAway();
    }
    if (!flightOpen_) return;
    // The close's coins land in the bar, which then counts up to the record's balance.
    const PurchaseSuccessPopup* popup = impl_->closed.Get();
    const int flown = popup ? popup->CoinsFlownByLastClose() : 0;
    const ResourcesBar* bar = popup ? popup->LastCoinBar() : nullptr;
    // Counted: the shown total reached its target (the bar's animating flag can stay up once the
    // rounded count has reached it).
    const bool landed = !SplashItem::IsSplashing() && (!bar || bar->DisplayedCoin() == bar->CoinTarget());
    // Ends the wait for a bar that does not reach its target, so Settled() cannot stay false for
    // good.
    const bool late = platform::Time::timeAsDouble() - flightSince_ > kFlightBoundSeconds;
    // A close without coins ends silently. If a splash is still running, the flight stays open
    // until it stops or the bound passes.
    if (flown == 0 && !SplashItem::IsSplashing()) {
        flightOpen_ = false;
    } else if (landed || late) {
        flightOpen_ = false;
        // Prints the bar as it stands: 5 coins flown and a bar stuck at 560 of 600 give "coins
        // flew: 5, coin bar: 560 (still counting)". Without a bar, the end of the splash alone
        // counts as landed and the total reads "none".
        Print(fmt::format("coins flew: {}, coin bar: {}{}", flown, bar ? std::to_string(bar->DisplayedCoin()) : "none",
                          landed ? "" : " (still counting)"));
    }
}

}  // namespace tanglory
