/*
 * Drives the timed coin offer popup from its template to its close. Enabling it starts or
 * continues the offer window, counts the showing and starts two coroutines: the show events and a
 * countdown that ticks once a second. Init then receives the caller's callbacks and reports the
 * showing with the number counted by OnEnable, so it has to run after the popup is enabled. The
 * close button, the expired timer, a pack purchase and a purchase in the more-offers shop all end
 * in Hide, where isPurchase and isShowFromIconHome decide whether the offer counts as failed.
 * Because the instance is reused, OnShow resets the state of the previous showing and each
 * callback is cleared as it is taken.
 */
#include "shop/offers/out_of_coins/OutOfCoinPopup.h"

#include <cmath>
#include <utility>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "events/cards/IAPCardAlbumRewardBonus.h"
#include "events/cards/ToolTipIAPBonusReward.h"
#include "framework/util/TextFormatUtils.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/services/store/ProductButton.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "shop/offers/out_of_coins/CoinOfferPopupParts.h"
#include "shop/offers/out_of_coins/OOCSOOCService.h"
#include "shop/offers/out_of_coins/OutOfCoinMoreOffersButton.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {
constexpr const char* kShowFirstTimeEvent = "out_of_coin_show_first_time";
constexpr const char* kShowEvent = "out_of_coin_show";

platform::TimeSpan Window() {
    return platform::TimeSpan::FromSeconds(static_cast<double>(GameData::CoinOffersWindowSeconds));
}
}  // namespace

void OutOfCoinPopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* popup = root.AddComponent<OutOfCoinPopup>();
        const coin_offer_popup::Panel panel = coin_offer_popup::Build(
            root, "Out of coins", 1, {Packs[0].productId, Packs[1].productId, Packs[2].productId});
        popup->timerText = panel.timerText;
        popup->btnClose = panel.btnClose;
        popup->moreOffersButton = panel.moreOffers;
        // The index ties button, pack and showerButtons slot together, so the panel must not
        // return more buttons than the three slots. The ids are passed in Packs order for the same
        // reason.
        for (size_t i = 0; i < panel.packButtons.size(); ++i) {
            popup->showerButtons[i] = &panel.packButtons[i]->gameObject();
            panel.packButtons[i]->onPurchaseComplete.Add(
                platform::Delegate<const platform::StoreProduct&>(popup, &OutOfCoinPopup::OnPurchaseComplete));
        }
        // The first shower pays a card pack on top while the album runs: its badge and tooltip.
        ToolTipIAPBonusReward* cardTooltip = ToolTipIAPBonusReward::Build(root);
        if (!panel.packButtons.empty())
            IAPCardAlbumRewardBonus::Build(panel.packButtons[0]->gameObject(), IapLogicId::CoinShower1, {110, 60}, cardTooltip);
    });
}

void OutOfCoinPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &OutOfCoinPopup::OnCloseClicked);
    if (OutOfCoinMoreOffersButton* more = moreOffersButton.Get()) {
        more->ShopPurchased.Add(this, &OutOfCoinPopup::OnMoreOffersShopPurchased);
        // Remembers the button that was actually subscribed to, so OnDestroy unsubscribes from
        // that one even if moreOffersButton has been changed since.
        hookedMoreOffers_ = more;
    }
}

void OutOfCoinPopup::OnDestroy() {
    hookClose_.Unbind();
    if (OutOfCoinMoreOffersButton* more = hookedMoreOffers_.Get())
        more->ShopPurchased.Remove(this, &OutOfCoinPopup::OnMoreOffersShopPurchased);
    hookedMoreOffers_.Reset();
}

// Writes the shared analytics placement. The more-offers button saves this value at a click and
// restores it when its shop closes.
void OutOfCoinPopup::SetIapPlacenement() {
    const bool inGameplay = platform::SceneManager::GetActiveScene().name == "Gameplay";
    Metricove::Data().IAPPlacement = inGameplay ? IAPPlacement::out_of_coin_ingame : IAPPlacement::out_of_coin_home;
}

void OutOfCoinPopup::OnEnable() {
    SetIapPlacenement();
    // A leftover routine is stopped first, so enabling twice does not run two sets of show events;
    // the countdown below follows the same rule.
    if (showEvents_) StopCoroutine(showEvents_);
    showEvents_ = StartCoroutine(ShowEvents());
    GameData* data = GameData::Instance();
    // True means a new window has started, so numbering restarts at 1; the next showing inside
    // that window becomes 2, then 3. A missing player record takes the other branch and counts as
    // a repeat.
    if (data && data->CheckResetStartCoinOffersTime()) {
        RuzIRE::AddTrackingEventFirebase(kShowFirstTimeEvent);
        _popupShowInCycleCount = 1;
    } else {
        RuzIRE::AddTrackingEventFirebase(kShowEvent);
        ++_popupShowInCycleCount;
    }
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = StartCoroutine(Countdown());
}

void OutOfCoinPopup::OnDisable() {
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = {};
    if (showEvents_) StopCoroutine(showEvents_);
    showEvents_ = {};
}

void OutOfCoinPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    // Hide does nothing until this is cleared, since hiding_ starts out true and stays true after
    // each close.
    hiding_ = false;
    // Applied before the base class shows the frame, so the popup does not appear in the layout of
    // an earlier showing.
    if (OutOfCoinMoreOffersButton* more = moreOffersButton.Get()) more->ApplyLayout(OOCSOOCService::IsMoreOffersEnabled());
    FrameBase::OnShow(std::move(onCompleted), instant);
    // A purchase made in the previous showing would otherwise keep this one from counting as a
    // failed offer.
    isPurchase = false;
}

void OutOfCoinPopup::Init(const std::string& openSource, std::function<void()> onClose,
                          std::function<void()> onPurchaseComplete, bool fromIconHome) {
    _onPurchaseComplete = std::move(onPurchaseComplete);
    isShowFromIconHome = fromIconHome;
    if (!openSource.empty()) _origin = openSource;
    int32_t seconds = 0;
    int32_t cycle = 0;
    if (GameData* data = GameData::Instance()) {
        // Whole seconds are reported: 42.9 becomes 42. Negative values, possible when the clock
        // has been set back, and values too large for int32_t leave zero, which also keeps the
        // cast in range.
        const double elapsed = (platform::DateTime::Now() - data->StartCoinOffersTime()).TotalSeconds();
        // A window that never started reports zero rather than the distance to the minimum date.
        if (elapsed >= 0 && elapsed < static_cast<double>(INT32_MAX)) seconds = static_cast<int32_t>(std::floor(elapsed));
        cycle = data->CoinOfferCycleCount();
    }
    SetIapPlacenement();
    Metricove::PushEventOutOfCoinShow(_origin, cycle, _popupShowInCycleCount, seconds);
    _onClose = std::move(onClose);
}

bool OutOfCoinPopup::Tick() {
    GameData* data = GameData::Instance();
    // Without a player record the window counts as fully elapsed, so the popup shows 00:00 and
    // closes instead of staying open with no timer.
    const platform::TimeSpan elapsed = data ? data->CoinOffersTimeSpan() : Window();
    platform::Text* text = timerText.Get();
    // With a 300 second window, 299 elapsed seconds show one second left and keep the countdown
    // going; exactly 300 fails the strict comparison and ends it.
    if (elapsed < Window()) {
        if (text) text->SetText(TextFormatUtils::FormatTimerDefault(Window() - elapsed));
        return true;
    }
    if (text) text->SetText("00:00");
    // The player is in the shop opened from here: the popup waits for the return, then hides.
    if (OutOfCoinMoreOffersButton* more = moreOffersButton.Get(); more && more->IsShopOpen()) return true;
    // False stops the loop in Countdown. The shop case above returns true instead, so the check is
    // repeated every second until the player is back.
    Hide();
    return false;
}

// The first Tick comes before any wait, so the timer text is not left at its template value for a
// second.
platform::Routine OutOfCoinPopup::Countdown() {
    while (Tick()) co_await platform::WaitForSeconds{1.f};
}

platform::Routine OutOfCoinPopup::ShowEvents() {
    return coin_offer_popup::PushShowEvents({Packs[0].showPackName, Packs[1].showPackName, Packs[2].showPackName},
                                            ShowEventSpacingSeconds);
}

void OutOfCoinPopup::OnPurchaseComplete(const platform::StoreProduct& product) {
    // Only while shown: a cached, hidden popup's buttons take no purchases of other screens.
    if (!gameObject().activeSelf()) return;
    if (GameData* data = GameData::Instance()) data->FinishCoinOffers();
    // The callback is emptied before it is called, so it runs at most once per Init even if it
    // leads back here. It also runs before Hide, hence before the caller's close callback.
    if (auto callback = std::exchange(_onPurchaseComplete, nullptr)) callback();
    // Must precede Hide, which reads it to decide about the failed offer.
    isPurchase = true;
    Hide();
    platform::Debug::Log("OnPurchaseComplete: " + product.transactionId);
    for (const Pack& pack : Packs)
        if (product.Id() == pack.productId) RuzIRE::AddTrackingEventFirebase(pack.purchaseEvent);
}

void OutOfCoinPopup::OnCloseClicked() {
    Hide(nullptr, false, false);
}

void OutOfCoinPopup::OnMoreOffersShopPurchased() {
    if (auto callback = std::exchange(_onPurchaseComplete, nullptr)) callback();
    isPurchase = true;
    // Hidden instantly, because the popup is already transparent beneath the shop and a closing
    // animation would have nothing to show.
    Hide(nullptr, true, false);
}

// The first call after a showing does the work; a later one returns early and its onCompleted is
// dropped. The close callback runs as soon as the base call returns and does not wait for
// onCompleted.
void OutOfCoinPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    if (hiding_) return;
    hiding_ = true;
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
    // Any close without a purchase counts, including the more-offers click at home, which hides
    // the popup on its way to the shop tab. Showings opened from the home icon are exempt.
    if (!isPurchase && !isShowFromIconHome) OOCSOOCService::UpdateFailOffer();
    if (auto callback = std::exchange(_onClose, nullptr)) callback();
    // Done last, so the home icon is refreshed after the offer state and the caller's callback
    // have been dealt with. Where no HomeFrame exists the step is skipped.
    if (HomeFrame* home = platform::FindObjectOfType<HomeFrame>()) home->CheckShowCoinOfferIconAndCountDown();
}
