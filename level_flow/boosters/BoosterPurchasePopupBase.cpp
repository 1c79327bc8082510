/*
 * Runs the tap, coin and advertisement handling shared by purchase popups that supply RefreshUI
 * and PopupName. Awake looks up components and hooks up the buttons; OnEnable and OnDisable pair
 * the listeners, whose events lead back to RefreshUI or to the banner area. Two pieces of state
 * decide what may happen: _isClicked blocks a second tap, while showing_ and rewardTaken_ decide
 * whether an advertisement's answer still counts. BeginShowing resets them, so it has to run
 * before the popup takes input again.
 */
#include "level_flow/boosters/BoosterPurchasePopupBase.h"

#include <memory>
#include <string>

#include "ads/RuzIRE.h"
#include "ads/rules/RvTicketSkipLabel.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "level_flow/lives/OutOfCoinChain.h"
#include "platform/engine/Debug.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "remote_config/CV_Data.h"
#include "remote_config/Configs.h"
#include "shop/ContinueBannerArea.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

// Does nothing for an unset reference, so a template may leave out a button, label or banner
// without its callers checking.
template <class T>
void SetShown(const platform::Ref<T>& component, bool shown) {
    if (auto* c = component.Get()) c->gameObject().SetActive(shown);
}

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->SetText(value);
}

}  // namespace

void BoosterPurchasePopupBase::Awake() {
    if (auto* button = btnBuyAds.Get()) RvTicketSkipLabel::Attach(button);
    if (auto* button = btnBuyAdsCount.Get()) RvTicketSkipLabel::Attach(button);
    if (auto* button = btnBuyAdsGray.Get()) button->onClick.AddListener(this, &BoosterPurchasePopupBase::BuyAdsGray);
    if (auto* button = btnClose.Get()) button->onClick.AddListener(this, &BoosterPurchasePopupBase::OnClose);
    // Taken before any layout runs, because PlaceCoinButton later overwrites the button's position
    // and needs this one to return to.
    if (auto* button = btnBuyCoin.Get()) _btnBuyCoinPos = button->transform().localPosition();
    canvasGroup = GetComponent<platform::CanvasGroup>();
    if (!canvasGroup) platform::Debug::LogError(std::string("canvas group not found in ") + PopupName());
    if (auto* panel = objPanel.Get()) objPanelRt = panel->GetComponent<platform::RectTransform>();
    if (!objPanelRt) platform::Debug::LogError(std::string("objPanelRt not found in ") + PopupName());
}

void BoosterPurchasePopupBase::OnEnable() {
    platform::Bus::Subscribe<GameEvent>(this);
    GameConst::OnChangeCoin.Add(this, &BoosterPurchasePopupBase::OnChangeCoin);
    GameConst::OnBuySpecialDeal.Add(this, &BoosterPurchasePopupBase::OnBuySpecialDeal);
}

void BoosterPurchasePopupBase::OnDisable() {
    platform::Bus::Unsubscribe<GameEvent>(this);
    GameConst::OnChangeCoin.Remove(this, &BoosterPurchasePopupBase::OnChangeCoin);
    GameConst::OnBuySpecialDeal.Remove(this, &BoosterPurchasePopupBase::OnBuySpecialDeal);
}

void BoosterPurchasePopupBase::OnShow(std::function<void()> onCompleted, bool instant) {
    BeginShowing();
    FrameBase::OnShow(std::move(onCompleted), instant);
}

void BoosterPurchasePopupBase::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    // Whatever an advertisement still open reports after this, the showing is over.
    ++showing_;
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}

// Raising showing_ disowns requests of an earlier showing. The pending routine is stopped too;
// otherwise a timer started just before the popup closed could clear the guard in the middle of a
// purchase in the new showing.
void BoosterPurchasePopupBase::BeginShowing() {
    ++showing_;
    rewardTaken_ = false;
    _isClicked = false;
    if (clearClickRoutine_) StopCoroutine(clearClickRoutine_);
    clearClickRoutine_ = {};
}

void BoosterPurchasePopupBase::React(const GameEvent&) {
    RefreshUI();
}

void BoosterPurchasePopupBase::OnChangeCoin(ChangeCoinArgs) {
    // A purchase under way spends coins itself; the popup is about to hide.
    if (!_isClicked) RefreshUI();
}

// ---- offer banners ----

void BoosterPurchasePopupBase::PlacePanel(float y) {
    // Moves the panel vertically and keeps its current x.
    if (auto* rect = objPanelRt.Get()) rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
}

void BoosterPurchasePopupBase::SetUpOfferBanner() {
    ContinueBannerArea* area = bannerArea.Get();
    if (area && CV_Data::GetBoolData("booster_offer_option")) {
        area->gameObject().SetActive(true);
        if (area->Init()) {
            PlacePanel(posYOffer);
            return;
        }
    }
    // Reached when the option is off and also when Init built no banner, so an area activated
    // above is switched off again.
    if (area) area->gameObject().SetActive(false);
    PlacePanel(posYNoOffer);
}

void BoosterPurchasePopupBase::OnBuySpecialDeal(SpecialDealArgs) {
    ContinueBannerArea* area = bannerArea.Get();
    if (!area) return;
    area->RemoveSpecialDeal();
    // Other banners may remain after the deal is removed; the panel moves back just when the area
    // is empty.
    if (!area->HasBanner()) {
        area->gameObject().SetActive(false);
        PlacePanel(posYNoOffer);
    }
}

// ---- buttons and layout ----

void BoosterPurchasePopupBase::HideAdButtons() {
    SetShown(btnBuyAds, false);
    SetShown(btnBuyAdsCount, false);
    SetShown(btnBuyAdsGray, false);
}

// Any position other than Template centres the button: x and z become 0 and the height stays. A
// template position of (120, -300, 0) gives (0, -300, 0).
void BoosterPurchasePopupBase::PlaceCoinButton(BoosterAdOffer::CoinPosition position) {
    auto* button = btnBuyCoin.Get();
    if (!button) return;
    const platform::Vector3 at = position == BoosterAdOffer::CoinPosition::Template
                                     ? _btnBuyCoinPos
                                     : platform::Vector3{0.f, _btnBuyCoinPos.y, 0.f};
    button->transform().SetLocalPosition(at);
}

void BoosterPurchasePopupBase::ApplyAdLayout(int64_t price) {
    HideAdButtons();
    // Kept in a member so that AdLayout reports the same layout the buttons were set from.
    adLayout_ = BoosterAdOffer::Current(price);
    SetShown(btnBuyAds, adLayout_.showAds);
    SetShown(btnBuyAdsCount, adLayout_.showAdsCount);
    SetShown(btnBuyAdsGray, adLayout_.showAdsGray);
    if (adLayout_.showAdsCount)
        SetText(txtAdsCount, std::to_string(adLayout_.left) + "/" + std::to_string(adLayout_.limit));
    if (adLayout_.showAdsGray) SetText(txtAdsCountGray, "0/" + std::to_string(adLayout_.limit));
    SetShown(btnBuyCoin, true);
    PlaceCoinButton(adLayout_.coin);
}

void BoosterPurchasePopupBase::BuyAdsGray() {
    std::string text = TMPLocalizeUtils::GetLocalizedString(NoMoreFreeUseTerm);
    // An empty translation falls back to the term itself, so the tooltip is never blank.
    KitTooltipManager::Show(text.empty() ? std::string(NoMoreFreeUseTerm) : text, GrayTooltipSeconds);
}

void BoosterPurchasePopupBase::OnClose() {
    // Shares the guard with purchases: a close tap is ignored while one holds it, and a second
    // close tap cannot start another Hide.
    if (_isClicked) return;
    _isClicked = true;
    Hide();
}

void BoosterPurchasePopupBase::RunOutOfCoinChain(const std::string& source) {
    OutOfCoinChain::Run(source, canvasGroup);
}

// ---- rewarded advertisements ----

platform::Routine BoosterPurchasePopupBase::ClearClickedAfter(float seconds) {
    co_await platform::WaitForSeconds{seconds};
    // A granted purchase keeps the popup shut until it has hidden.
    if (!rewardTaken_) _isClicked = false;
}

void BoosterPurchasePopupBase::RequestRewarded(bool limited, std::function<void()> onGranted) {
    // rewardTaken_ is tested as well because ResetData can clear the guard after a grant, and a
    // second advertisement in the same showing would grant nothing.
    if (_isClicked || rewardTaken_) return;
    _isClicked = true;
    if (!Configs::CanShowRwBooster()) {
        _isClicked = false;
        return;
    }
    // Armed before the request: a spent ticket answers inside the call.
    if (clearClickRoutine_) StopCoroutine(clearClickRoutine_);
    clearClickRoutine_ = StartCoroutine(ClearClickedAfter(AdsGuardSeconds));
    // Copied now and compared when the answer arrives. If showing_ is 4 here and Hide raises it to
    // 5, a success arriving later finds 4 against 5 and is dropped.
    const uint64_t showing = showing_;
    // Only the first answer of this request counts, and only while the showing lasts.
    auto answered = std::make_shared<bool>(false);
    platform::Ref<BoosterPurchasePopupBase> self(this);
    RuzIRE::OpenAdReward(BoosterAdOffer::Placement,
                         [self, showing, answered, limited, onGranted = std::move(onGranted)](bool success) {
                             // The flag is shared because copies of the callback must see the same
                             // value. A failure uses up the answer too, so a success reported
                             // after it is ignored.
                             if (*answered) return;
                             *answered = true;
                             BoosterPurchasePopupBase* popup = self.Get();
                             if (!success || !popup || popup->showing_ != showing || popup->rewardTaken_) return;
                             // Set before onGranted runs, so a callback that leads back into
                             // RequestRewarded is turned away, and the guard timer leaves
                             // _isClicked set.
                             popup->rewardTaken_ = true;
                             popup->_isClicked = true;
                             // The use is counted before the refresh, so the layout is worked out
                             // from the updated count.
                             if (limited) {
                                 BoosterAdOffer::CountUse();
                                 popup->RefreshUI();
                             }
                             if (onGranted) onGranted();
                         });
}

void BoosterPurchasePopupBase::HideThen(std::function<void()> action) {
    Hide(std::move(action));
}
