/*
 * Sells one box for coins or for a rewarded advertisement and opens it once the popup has hidden.
 * Init loads the price and refreshes the layout each time the popup is shown. The coin and
 * advertisement buttons take different ways to the grant, then meet in DeliverAfterHide, which
 * calls DoMoreBasketAction. The base class supplies the advertisement request, the hide and the
 * out-of-coin offers. A template builder at the end creates the popup's objects and fills the
 * references the methods use.
 */
#include "level_flow/boosters/MoreBasketPopup.h"

#include <string>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/play_area/BoxManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"
#include "remote_config/Configs.h"
#include "shop/ContinueBannerArea.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

constexpr const char* kEarnPlacement = "more_booster";

// Reports one earned box; only the reason tells a coin purchase from an advertisement.
void Earned(const char* reason) {
    ResourceEvents::PushEventResourceEarn(ResourceType::booster, MoreBasketPopup::ResourceName, 1, reason,
                                          kEarnPlacement);
}

}  // namespace

void MoreBasketPopup::Awake() {
    BoosterPurchasePopupBase::Awake();
    if (auto* button = btnBuyCoin.Get()) button->onClick.AddListener(this, &MoreBasketPopup::BuyBasketCoin);
    if (auto* button = btnBuyAds.Get()) button->onClick.AddListener(this, &MoreBasketPopup::BuyBasketAds);
    if (auto* button = btnBuyAdsCount.Get()) button->onClick.AddListener(this, &MoreBasketPopup::BuyBasketAdsCount);
}

void MoreBasketPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    // The base show runs first; Init then sets price and layout on every show, so a changed price
    // is picked up when the popup is opened again.
    BoosterPurchasePopupBase::OnShow(std::move(onCompleted), instant);
    Init();
}

void MoreBasketPopup::Init() {
    Metricove::Data().ResourceEarnPlacement = ResourceEarnPlacement::more_booster;
    SetUpOfferBanner();
    // Read before RefreshUI, which writes this value on the button; the same field is later
    // checked and charged, so the player pays the price shown.
    basketCost = Configs::MORE_BASKET_COST();
    BeginShowing();
    RefreshUI();
}

void MoreBasketPopup::RefreshUI() {
    if (auto* text = txtCost.Get()) text->SetText(std::to_string(basketCost));
    ApplyAdLayout(basketCost);
}

void MoreBasketPopup::BuyBasketCoin() {
    GameData* data = GameData::Instance();
    if (!data) return;
    // Checked before the click flag is taken, so being sent to the offers doesn't leave the coin
    // button blocked.
    if (data->Coin() < basketCost) {
        RunOutOfCoinChain(OutOfCoinSource);
        return;
    }
    if (_isClicked) return;
    // Taken before the spend, so a second tap during the hide can't charge again.
    _isClicked = true;
    RuzIRE::AddTrackingEventFirebase("coin_booster_unlock_box");
    // The balance was checked above; a spend the record still refuses opens no box.
    if (!data->ConsumeCoin(basketCost, "purchase", "buy_add_box")) {
        // Released because nothing was sold and the popup stays open; the player can try again.
        _isClicked = false;
        return;
    }
    Earned("exchange");
    HideThen([self = platform::Ref<MoreBasketPopup>(this)] {
        if (self) self->DeliverAfterHide();
    });
}

void MoreBasketPopup::BuyBasketAds() {
    RequestRewarded(false, [this] { OnAdsGranted(); });
}

void MoreBasketPopup::BuyBasketAdsCount() {
    RequestRewarded(true, [this] { OnAdsGranted(); });
}

void MoreBasketPopup::OnAdsGranted() {
    RuzIRE::AddTrackingEventFirebase("ads_booster_unlock_box");
    // No coins move on this path, so the earn is reported as soon as the reward is granted, before
    // the hide.
    Earned("use_reward_ads");
    HideThen([self = platform::Ref<MoreBasketPopup>(this)] {
        if (self) self->DeliverAfterHide();
    });
}

void MoreBasketPopup::DeliverAfterHide() {
    ResourceEvents::PushEventResourceSpend(ResourceType::booster, ResourceName, 1, "use", "use_booster");
    if (!DoMoreBasketAction()) platform::Debug::LogWarning("[Booster] the bought box found no box place to open");
}

bool MoreBasketPopup::DoMoreBasketAction() {
    GameManager* manager = GameManager::Instance();
    BoxManager* boxes = manager ? manager->ActiveBoxManager() : nullptr;
    // The running level's box manager comes first; the global instance serves only when the level
    // gives none.
    if (!boxes) boxes = BoxManager::Instance();
    // Both managers are needed, one for the spawn schedule and one for the unlock; checking them
    // together keeps the schedule unchanged when no unlock can follow.
    if (!boxes || !manager) return false;
    // Scheduled before the unlock, so the two picks already count if unlocking the place brings in
    // a new box.
    boxes->AddScheduleMinPrioritySpawn(2);
    return manager->UnlockNextBox(UnlockBoxType::Normal);
}

// ------------------------------------------------------------------ template

namespace {

using platform::GameObject;
using Ui = UiTemplate;

void BuildMoreBasketPopup(GameObject& root) {
    root.AddComponent<platform::CanvasGroup>();
    auto* popup = root.AddComponent<MoreBasketPopup>();
    GameObject* banner = Ui::Child(root, "BannerArea", {0, 560}, {900, 360});
    popup->bannerArea = banner->AddComponent<ContinueBannerArea>();
    popup->posYOffer = -120.f;
    popup->posYNoOffer = 0.f;

    GameObject* panel = Ui::Child(root, "Panel", {0, 0}, {900, 1000});
    popup->objPanel = panel;
    Ui::TextChild(*panel, "Title", {0, 420}, {700, 120}, "ADD BOX");
    popup->btnBuyCoin = Ui::ButtonChild(*panel, "BtnBuyCoin", {-200, -300}, {340, 140});
    // The text is only a placeholder until RefreshUI writes the configured cost.
    popup->txtCost = Ui::TextChild(popup->btnBuyCoin->gameObject(), "TxtCost", {30, 0}, {200, 100}, "380");
    // The three advertisement buttons have the same position and size, so they would cover one
    // another if more than one were shown; ApplyAdLayout has to keep them apart.
    popup->btnBuyAds = Ui::ButtonChild(*panel, "BtnBuyAds", {200, -300}, {340, 140});
    popup->btnBuyAdsCount = Ui::ButtonChild(*panel, "BtnBuyAdsCount", {200, -300}, {340, 140});
    popup->txtAdsCount = Ui::TextChild(popup->btnBuyAdsCount->gameObject(), "TxtAdsCount", {0, -50}, {200, 60}, "");
    popup->btnBuyAdsGray = Ui::ButtonChild(*panel, "BtnBuyAdsGray", {200, -300}, {340, 140});
    popup->txtAdsCountGray =
        Ui::TextChild(popup->btnBuyAdsGray->gameObject(), "TxtAdsCountGray", {0, -50}, {200, 60}, "");
    popup->btnClose = Ui::ButtonChild(*panel, "BtnClose", {390, 440}, {100, 100});

    // Pushed popups start hidden; the framework shows them.
    root.SetActive(false);
}

}  // namespace

void MoreBasketPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, BuildMoreBasketPopup);
}
