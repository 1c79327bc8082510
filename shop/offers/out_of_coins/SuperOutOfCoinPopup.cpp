/*
 * Shows the super offer, counts it down and reports the outcome to its caller. Open pushes the
 * frame and then runs Init, which stores the callbacks; OnEnable starts or resumes the offer and
 * its countdown. The close button, the end of the countdown, a pack purchase and a purchase in the
 * shop all finish in Hide. Since the instance is reused, the flags isPurchase and hiding_ must be
 * reset by OnShow, and each callback is taken out of its member before it is called.
 */
#include "shop/offers/out_of_coins/SuperOutOfCoinPopup.h"

#include <utility>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "events/EventService.h"
#include "events/cards/CardConfig.h"
#include "framework/util/TextFormatUtils.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "shop/IAPRewardCatalogSO.h"
#include "shop/offers/out_of_coins/CoinOfferPopupParts.h"
#include "shop/offers/out_of_coins/OOCSOOCService.h"
#include "shop/offers/out_of_coins/OutOfCoinMoreOffersButton.h"
#include "shop/offers/out_of_coins/SOOCManager.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {
constexpr const char* kShowFirstTimeEvent = "out_of_coin_show_first_time";
constexpr const char* kShowEvent = "out_of_coin_show";

// Treats a manager that is switched off like a missing one, so callers need a single null check.
SOOCManager* Manager() {
    return SOOCManager::IsReady() ? SOOCManager::Find() : nullptr;
}
}  // namespace

void SuperOutOfCoinPopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* popup = root.AddComponent<SuperOutOfCoinPopup>();
        const coin_offer_popup::Panel panel = coin_offer_popup::Build(
            root, "Super offer", 4, {Packs[0].productId, Packs[1].productId, Packs[2].productId});
        popup->timerText = panel.timerText;
        popup->btnClose = panel.btnClose;
        popup->moreOffersButton = panel.moreOffers;
        // The pack buttons share one handler, which ends the offer in the same way whichever pack
        // was bought.
        for (size_t i = 0; i < panel.packButtons.size(); ++i) {
            panel.packButtons[i]->onPurchaseComplete.Add(
                platform::Delegate<const platform::StoreProduct&>(popup, &SuperOutOfCoinPopup::OnPurchaseComplete));
        }
    });
}

// True means the frame was pushed; Init may still turn it down through CheckValid, and then
// neither callback is stored. On false neither callback has been run.
bool SuperOutOfCoinPopup::Open(const std::string& openSource, std::function<void()> onClose,
                               std::function<void()> onPurchaseComplete, bool isShowFromIconHome) {
    FrameManager* manager = FrameManager::Instance();
    if (!manager) return false;
    RegisterTemplate();
    SuperOutOfCoinPopup* popup = manager->Push<SuperOutOfCoinPopup>();
    if (!popup) {
        platform::Debug::LogWarning("[OutOfCoin] the super out-of-coin popup could not open");
        return false;
    }
    // Init reports the showing number that OnEnable sets, so it has to come after the push.
    popup->Init(openSource, std::move(onClose), std::move(onPurchaseComplete), isShowFromIconHome);
    return true;
}

bool SuperOutOfCoinPopup::CheckValid() {
    SOOCManager* manager = Manager();
    return manager && EventService::IsSuperOutOfCoinsEnabled() && manager->HasJoinedEvent();
}

void SuperOutOfCoinPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &SuperOutOfCoinPopup::OnCloseClicked);
    if (OutOfCoinMoreOffersButton* more = moreOffersButton.Get()) {
        more->ShopPurchased.Add(this, &SuperOutOfCoinPopup::OnMoreOffersShopPurchased);
        // Remembers the button that was actually subscribed, so OnDestroy unsubscribes that one
        // even if moreOffersButton is pointed elsewhere later.
        hookedMoreOffers_ = more;
    }
}

void SuperOutOfCoinPopup::OnDestroy() {
    hookClose_.Unbind();
    if (OutOfCoinMoreOffersButton* more = hookedMoreOffers_.Get())
        more->ShopPurchased.Remove(this, &SuperOutOfCoinPopup::OnMoreOffersShopPurchased);
    hookedMoreOffers_.Reset();
}

void SuperOutOfCoinPopup::SetIapPlacement() {
    const bool inGameplay = platform::SceneManager::GetActiveScene().name == "Gameplay";
    Metricove::Data().IAPPlacement =
        inGameplay ? IAPPlacement::out_of_coin_ingame : IAPPlacement::out_of_coin_home;
}

void SuperOutOfCoinPopup::OnEnable() {
    // This check also guarantees that Manager() is not null further down, where it is used without
    // a test.
    if (!CheckValid()) return;
    SetIapPlacement();
    if (showEvents_) StopCoroutine(showEvents_);
    showEvents_ = StartCoroutine(ShowEvents());
    // Must run before the countdown starts: without a start time Tick finds no span and the
    // countdown ends at its first step. A new offer restarts the showing number at 1, so three
    // showings within one offer report 1, 2 and 3.
    if (Manager()->TrySetShownTime()) {
        RuzIRE::AddTrackingEventFirebase(kShowFirstTimeEvent);
        _popupShowInCycleCount = 1;
    } else {
        RuzIRE::AddTrackingEventFirebase(kShowEvent);
        ++_popupShowInCycleCount;
    }
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = StartCoroutine(Countdown());
}

void SuperOutOfCoinPopup::OnDisable() {
    if (countdown_) StopCoroutine(countdown_);
    // Clearing the handles keeps the next OnEnable from stopping routines that are already gone.
    countdown_ = {};
    if (showEvents_) StopCoroutine(showEvents_);
    showEvents_ = {};
}

void SuperOutOfCoinPopup::InitDataChangeByCardAlbum() {
    if (cardCollectionProbe) {
        _isChange = cardCollectionProbe();
    } else {
        const CardConfigSO* card = CardConfig::Config();
        _isChange = card && card->IsCardEventEnabled() && card->IsInEvent();
    }
    if (!iAPRewardCatalogSO)
        iAPRewardCatalogSO = platform::Resources::Load<IAPRewardCatalogSO>(IAPRewardCatalogSO::Path);
    // Writes false as well as true, so entries switched during an earlier showing go back once the
    // card collection ends.
    if (IAPRewardCatalogSO* catalogue = iAPRewardCatalogSO.Get())
        for (IapLogicId id : logicIdHasChanges) catalogue->SetChangeEntry(id, _isChange);
}

void SuperOutOfCoinPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    // Hide leaves this flag set; unless it is cleared here, a reused popup could not be hidden
    // again.
    hiding_ = false;
    if (OutOfCoinMoreOffersButton* more = moreOffersButton.Get()) more->ApplyLayout(OOCSOOCService::IsMoreOffersEnabled());
    FrameBase::OnShow(
        [onCompleted = std::move(onCompleted)] {
            if (onCompleted) onCompleted();
            if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(EnumAudio::popup_sooc);
        },
        instant);
    // Sets _isChange, so it has to come before the clip is chosen from it.
    InitDataChangeByCardAlbum();
    // A purchase left over from the previous showing would otherwise stop Hide from recording a
    // failed offer.
    isPurchase = false;
    playedClip_ = _isChange ? animationClipCard : animationClipNormal;
}

void SuperOutOfCoinPopup::Init(const std::string& openSource, std::function<void()> onClose,
                               std::function<void()> onPurchaseComplete, bool fromIconHome) {
    if (!CheckValid()) return;
    _onPurchaseComplete = std::move(onPurchaseComplete);
    isShowFromIconHome = fromIconHome;
    // An empty source keeps the origin of the previous showing.
    if (!openSource.empty()) _origin = openSource;
    SetIapPlacement();
    const GameData* data = GameData::Instance();
    // The super offer's own cycle counter (advanced by each new offer), not the normal offer's.
    Metricove::PushEventOutOfCoinShow(_origin, data ? data->SuperCoinOfferCycleCount() : 0,
                                      _popupShowInCycleCount, Manager()->GetDurationFromShown());
    _onClose = std::move(onClose);
}

// Without a running manager or a start time it ends the countdown but does not hide the popup or
// touch the text.
bool SuperOutOfCoinPopup::Tick() {
    SOOCManager* manager = Manager();
    const std::optional<platform::TimeSpan> span = manager ? manager->GetTimeSpanFromShown() : std::nullopt;
    if (!span) return false;
    const platform::TimeSpan lifetime =
        platform::TimeSpan::FromMinutes(static_cast<double>(manager->LifetimeSOOCPerSession()));
    platform::Text* text = timerText.Get();
    // With a lifetime of 5 minutes and an age of 1:30, the text shows the remaining 3:30. At
    // exactly 5:00 the offer counts as finished.
    if (*span < lifetime) {
        if (text) text->SetText(TextFormatUtils::FormatTimerDefault(lifetime - *span));
        return true;
    }
    if (text) text->SetText(FinishedText);
    // The player is in the shop opened from here: the popup waits for the return, then hides.
    if (OutOfCoinMoreOffersButton* more = moreOffersButton.Get(); more && more->IsShopOpen()) return true;
    Hide();
    return false;
}

// The first step comes before the first wait, so the text does not stay stale for a second.
platform::Routine SuperOutOfCoinPopup::Countdown() {
    while (Tick()) co_await platform::WaitForSeconds{1.f};
}

platform::Routine SuperOutOfCoinPopup::ShowEvents() {
    return coin_offer_popup::PushShowEvents({Packs[0].showPackName, Packs[1].showPackName, Packs[2].showPackName},
                                            ShowEventSpacingSeconds);
}

void SuperOutOfCoinPopup::OnPurchaseComplete(const platform::StoreProduct& product) {
    // Only while shown: a cached, hidden popup's buttons take no purchases of other screens.
    if (!gameObject().activeSelf()) return;
    // Clears the start time before the callback runs, so the callback already finds the offer
    // closed. Hide then sees an offer without a start, which is not ended, and does not finish it
    // a second time.
    if (SOOCManager* manager = Manager()) manager->FinishSuperCoinOffer();
    // Emptying the member before the call means a second completion, or one raised from inside the
    // callback, can't run it twice.
    if (auto callback = std::exchange(_onPurchaseComplete, nullptr)) callback();
    // Must be set before Hide, which otherwise records a failed offer.
    isPurchase = true;
    Hide();
    platform::Debug::Log("OnPurchaseComplete: " + product.transactionId);
}

void SuperOutOfCoinPopup::OnCloseClicked() {
    Hide(nullptr, false, false);
}

// Unlike a pack purchase, this does not end the super offer: it goes on running unless Hide finds
// its lifetime over. The popup hides instantly.
void SuperOutOfCoinPopup::OnMoreOffersShopPurchased() {
    if (auto callback = std::exchange(_onPurchaseComplete, nullptr)) callback();
    isPurchase = true;
    Hide(nullptr, true, false);
}

void SuperOutOfCoinPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    // The countdown, the buttons and purchases can each ask to hide. Only the first request in a
    // showing takes effect; the onCompleted of a later one is dropped.
    if (hiding_) return;
    hiding_ = true;
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
    // Closing without a purchase counts as a failed offer, except when the player opened the popup
    // from the home icon.
    if (!isPurchase && !isShowFromIconHome) OOCSOOCService::UpdateFailOffer();
    if (auto callback = std::exchange(_onClose, nullptr)) callback();
    // Uses Find rather than Manager(), so the cleanup also reaches a manager that was switched off
    // while the popup was open. Such a manager reports the offer as ended.
    SOOCManager* manager = SOOCManager::Find();
    if (manager && manager->IsEventEnded()) manager->FinishSuperCoinOffer();
    if (manager) manager->ForceUpdateSOOCBtnHome();
}
