/*
 * Turns one shop offer's events into printed lines and lets the host press or close that offer's
 * popup. Frame and session callbacks store what happened in Impl, and Poll prints it on the host's
 * next call, so no line is printed from inside a callback. Poll also applies the card album state
 * once a save exists, and moves its session subscription to whichever manager it finds.
 * BuyCardTreasures and CloseCardTreasuresPopup keep no state and act on the popup they are given.
 */
#include "HostCardTreasures.h"

#include <optional>
#include <string>

#include "HostSupport.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "events/cards/CardConfig.h"
#include "player_data/record/GameData.h"
#include "shop/deals/card_treasures/BirthdayIap2Config.h"
#include "shop/deals/card_treasures/BirthdayIap2Manager.h"
#include "shop/deals/card_treasures/BirthdayIap2Payload.h"
#include "shop/deals/card_treasures/BirthdayIap2Service.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2PackageItem.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2Popup.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2Timer.h"

namespace tanglory {
namespace {

// Compared as a whole message, so a change to the logged text must be made here too.
constexpr std::string_view DeferredExpiryLog = "[BirthdayIap2] deferred expiry stored";

// What the offer's countdown reads: the offer's own timer when the home screen carries one, else
// the manager's fallback icon.
std::string CountdownText(const BirthdayIap2Manager& manager) {
    // The first timer that is finished or has a text decides; one with neither is passed over for
    // the next.
    for (BirthdayIap2Timer* timer : platform::FindObjectsOfType<BirthdayIap2Timer>()) {
        // Finished shows a localized term: the line names the term, whatever the language.
        if (timer->IsFinished()) return BirthdayIap2Timer::FinishedTerm;
        if (const platform::Text* text = timer->timerText.Get()) return text->text();
    }
    if (const platform::Text* text = manager.FallbackHomeTimer()) return text->text();
    return "-";
}

// The label on screen wins, then the configured price. An empty label counts as no label, and a
// null manager or an unknown product ends in "-".
std::string PackagePrice(const BirthdayIap2PackageItem& item, const BirthdayIap2Manager* manager) {
    if (const platform::Text* price = item.priceFallbackText.Get(); price && !price->text().empty())
        return price->text();
    const BirthdayIap2OfferSetConfig* set = nullptr;
    const BirthdayIap2Package* package = nullptr;
    if (manager && manager->Config() && manager->Config()->TryFindPackage(item.CurrentProductId(), set, package) &&
        package)
        return package->PriceDisplay();
    return "-";
}

// Keeps the order of packageItems, which matters because BuyCardTreasures taps the first item
// returned. The pointers are raw, so use them within the same call.
std::vector<BirthdayIap2PackageItem*> ShownItems(BirthdayIap2Popup& popup) {
    std::vector<BirthdayIap2PackageItem*> items;
    for (const auto& ref : popup.packageItems)
        if (BirthdayIap2PackageItem* item = ref.Get(); item && item->gameObject().activeInHierarchy())
            items.push_back(item);
    return items;
}

}  // namespace

// Delegates hold this object's address, so it has to stay in place while subscribed; the heap
// allocation behind impl_ gives it a fixed one.
struct CardTreasuresLines::Impl {
    bool cardAlbum = false;
    bool albumApplied = false;
    // Also records which manager OnEnded is subscribed to, so change it together with the
    // subscription.
    platform::Ref<BirthdayIap2Manager> manager;
    platform::Ref<BirthdayIap2Popup> shownPopup;
    // Holds one reason: a second end before the next Poll replaces the first.
    std::optional<BirthdayIap2EndReason> ended;

    void OnShown(FrameBase* frame) {
        if (frame && platform::detail::IsA<BirthdayIap2Popup>(*frame))
            shownPopup = platform::detail::AsKnown<BirthdayIap2Popup>(frame);
    }
    void OnEnded(BirthdayIap2EndReason reason) { ended = reason; }
    // The ref is reset whether or not the manager is still there, so a repeated call does nothing.
    void Unsubscribe() {
        if (BirthdayIap2Manager* offer = manager.Get()) offer->OnSessionEndAction.Remove(this, &Impl::OnEnded);
        manager.Reset();
    }
    // Kept as a member so that the destructor can remove the same delegate the constructor added.
    platform::Delegate<FrameBase*> onShown{this, &Impl::OnShown};
};

CardTreasuresLines::CardTreasuresLines(bool cardAlbum) : impl_(std::make_unique<Impl>()) {
    impl_->cardAlbum = cardAlbum;
    FrameBase::OnFrameShown.Add(impl_->onShown);
}

CardTreasuresLines::~CardTreasuresLines() {
    // Both subscriptions point into Impl and must go before impl_ frees it.
    FrameBase::OnFrameShown.Remove(impl_->onShown);
    impl_->Unsubscribe();
    if (impl_->cardAlbum) BirthdayIap2Service::cardCollectionFeatureProbe = nullptr;
}

void CardTreasuresLines::Poll() {
    Impl& impl = *impl_;
    // Tried again on each poll until the save is there; albumApplied then stops later polls from
    // writing to the record again.
    if (impl.cardAlbum && !impl.albumApplied) {
        if (GameData* record = GameData::Instance()) {
            // As a player past the album's start popup and tutorial: the tutorial saved as done, the
            // season's free start taken (its pack counted as this season's) and the album's start
            // recorded, so the album's step opens neither the start popup nor the tutorial.
            record->SetIsShowTutDone(true);
            record->SetIsClaimFreeStartSeason(true);
            // A start time already in the record is kept.
            if (record->timeStartPlayCardAlbumEvent.empty()) CardConfigSO::SetTimeStartPlayCardAlbumEvent();
            platform::DateTime start, end;
            std::string seasonKey;
            // The key is written when the record has none and a season window is active now;
            // otherwise it stays as it is. start and end are just outputs the call requires.
            if (record->LastFreeStartPackSeasonKey().empty() &&
                CardConfigSO::TryGetActiveSeasonWindow(CardConfigSO::Now(), start, end, seasonKey))
                record->SetLastFreeStartPackSeasonKey(seasonKey);
            // The probe is static state shared beyond this object, so the destructor clears it.
            // The lambda captures nothing and cannot outlive something it refers to.
            BirthdayIap2Service::cardCollectionFeatureProbe = [](const CardConfigSO* card) {
                return card && card->IsCardEventEnabled();
            };
            impl.albumApplied = true;
            Print("card album: tutorial done");
        }
    }
    // The manager is made by the boot: follow it once it exists.
    BirthdayIap2Manager* offer = BirthdayIap2Manager::Find();
    // Covers a manager that appears, is replaced or goes away. The old subscription is dropped
    // before the new one is added, and an unchanged manager is left alone, so OnEnded is not added
    // twice.
    if (offer != impl.manager.Get()) {
        impl.Unsubscribe();
        if (offer) {
            offer->OnSessionEndAction.Add(&impl, &Impl::OnEnded);
            impl.manager = offer;
        }
    }
    if (BirthdayIap2Popup* popup = impl.shownPopup.Get()) {
        // Cleared before printing so that one showing gives one set of lines.
        impl.shownPopup.Reset();
        const auto payload = BirthdayIap2Service::FindPayload();
        Print("popup: BirthdayIap2Popup " +
              (payload ? BirthdayIap2OfferSetName(payload->OfferSet()) : std::string("-")));
        for (BirthdayIap2PackageItem* item : ShownItems(*popup))
            Print("card treasures: " + item->CurrentProductId() + " " + PackagePrice(*item, offer));
    }
    // Handled after the popup, so when both were noted since the last poll, the popup's lines come
    // first.
    if (impl.ended) {
        const BirthdayIap2EndReason reason = *impl.ended;
        impl.ended.reset();
        std::string line = "card treasures: ";
        if (reason == BirthdayIap2EndReason::Bought) {
            const auto payload = BirthdayIap2Service::FindPayload();
            line += "bought " + (payload ? payload->purchasedProductId : std::string("-")) + ", ";
        }
        Print(line + "session end " + ToString(reason));
        // Read from the manager found in this poll, which may be null even though a session end
        // was noted.
        if (reason == BirthdayIap2EndReason::Expired && offer && offer->ShouldKeepOfferVisibleInCurrentHomeContext())
            Print("card treasures: " + CountdownText(*offer));
    }
}

bool IsCardTreasuresDeferredExpiryLog(std::string_view message) { return message == DeferredExpiryLog; }

// The tests for popup type, button state, reachability and product come before the store is
// scripted, so a refusal there leaves no scripted answer waiting for a later purchase.
bool BuyCardTreasures(FrameBase& popup, StoreAnswer answer, const ProductFilter& buys) {
    if (!platform::detail::IsA<BirthdayIap2Popup>(popup)) return false;
    auto* offer = platform::detail::AsKnown<BirthdayIap2Popup>(&popup);
    const auto items = ShownItems(*offer);
    // If the first shown item has no store button the result is false; the next item is not tried.
    platform::ProductButton* store = items.empty() ? nullptr : items.front()->iapButton.Get();
    const platform::Button* button = store ? store->GetComponent<platform::Button>() : nullptr;
    if (!button || !button->IsInteractable() || !platform::UIPointer::IsReachable(store->gameObject())) return false;
    // An empty filter accepts the product.
    if (buys && !buys(store->productId)) return false;
    // Has to come before the click, since the click can start the purchase that uses the answer.
    if (std::string error; !ScriptNextStoreAnswer(answer, &error)) {
        Print("tanglory: the store cannot be scripted: " + error);
        return false;
    }
    Print("card treasures: buy " + store->productId);
    return platform::UIPointer::Click(&store->gameObject());
}

bool CloseCardTreasuresPopup(FrameBase& popup) {
    if (!platform::detail::IsA<BirthdayIap2Popup>(popup)) return false;
    // Calls the handler directly, without the reachability test a tap gets. True means the handler
    // ran, not that the popup has gone.
    platform::detail::AsKnown<BirthdayIap2Popup>(&popup)->OnCloseClicked();
    return true;
}

}  // namespace tanglory
