#include "level_flow/lives/MoreHeartPopup.h"

#include "ads/RuzIRE.h"
#include "ads/rules/RvTicketSkipLabel.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "level_flow/lives/HeartSystemManager.h"
#include "level_flow/lives/OutOfCoinChain.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/localization/LocalizedText.h"
#include "platform/time/DateTime.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "remote_config/Configs.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/CountDownTextUI.h"

namespace {

using platform::DateTime;

void SetActive(const platform::Ref<platform::Button>& button, bool active) {
    if (auto* b = button.Get()) b->gameObject().SetActive(active);
}

// The term in the current language; the term itself when the table lacks it.
std::string Localized(const char* term) {
    std::string text = platform::LocalizationManager::Instance().GetTranslation(term);
    return text.empty() ? std::string(term) : text;
}

// The localization of a text written through the text itself; none without a text.
std::unique_ptr<platform::LocalizedText> LocalizationOf(platform::Text* text, const char* term) {
    if (!text) return nullptr;
    platform::Ref<platform::Text> target(text);
    auto localized = std::make_unique<platform::LocalizedText>([target](const std::string& value) {
        if (auto* t = target.Get()) t->SetText(value);
    });
    localized->AddParams();
    localized->SetTerm(term);
    return localized;
}

}  // namespace

MoreHeartPopup::MoreHeartPopup() = default;
MoreHeartPopup::~MoreHeartPopup() = default;

void MoreHeartPopup::Awake() {
    RvTicketSkipLabel::Attach(btnBuyAds.Get());
    RvTicketSkipLabel::Attach(btnBuyAdsCount.Get());
    if (btnBuyCoin) btnBuyCoin->onClick.AddListener(this, &MoreHeartPopup::BuyHeartCoin);
    if (btnBuyAds) btnBuyAds->onClick.AddListener(this, &MoreHeartPopup::BuyHeartAds);
    if (btnBuyAdsCount) btnBuyAdsCount->onClick.AddListener(this, &MoreHeartPopup::BuyAdsCount);
    if (btnBuyAdsGray) btnBuyAdsGray->onClick.AddListener(this, &MoreHeartPopup::BuyAdsGray);
    if (btnClose) btnClose->onClick.AddListener(this, &MoreHeartPopup::OnClose);
    if (btnBuyCoin) _btnBuyCoinPos = btnBuyCoin->transform().localPosition();
    if (!canvasGroup) canvasGroup = gameObject().GetComponent<platform::CanvasGroup>();
    if (!canvasGroup) platform::Debug::LogError(MissingCanvasGroupError);
    adsCountLocalized_ = LocalizationOf(txtAdsCount.Get(), AdsCountTerm);
    adsCountGrayLocalized_ = LocalizationOf(txtAdsCountGray.Get(), AdsCountTerm);
}

void MoreHeartPopup::OnEnable() {
    GameConst::OnChangeHeart.Add(this, &MoreHeartPopup::OnChangeHeart);
    GameConst::OnChangeInfiHeart.Add(this, &MoreHeartPopup::OnChangeInfiHeart);
    platform::Bus::Subscribe<GameEvent>(this);
}

void MoreHeartPopup::OnDisable() {
    GameConst::OnChangeHeart.Remove(this, &MoreHeartPopup::OnChangeHeart);
    GameConst::OnChangeInfiHeart.Remove(this, &MoreHeartPopup::OnChangeInfiHeart);
    platform::Bus::Unsubscribe<GameEvent>(this);
}

void MoreHeartPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    Init();
}

void MoreHeartPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    // The road behind the popup goes on only with hearts; every other way out ends it.
    if (!gotHearts_) onHidden = nullptr;
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}

void MoreHeartPopup::React(const GameEvent&) {
    RefreshUI();
}

void MoreHeartPopup::Init() {
    _isClicked = false;
    gotHearts_ = false;
    // An answer still due from the last showing belongs to it.
    adAnswered_ = true;
    // A showing starts visible and taking input, whatever an earlier out-of-coin road left.
    if (auto* group = canvasGroup.Get()) {
        group->SetAlpha(1.f);
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
    RuzIRE::AddTrackingEventFirebase("btn_heart_display");
    RefreshUI();
}

void MoreHeartPopup::RefreshUI() {
    GameData* data = GameData::Instance();
    if (txtRefillCost) txtRefillCost->SetText(std::to_string(RefillCost));
    if (txtHeart) txtHeart->SetText(std::to_string(data ? data->Heart() : 0));
    if (txtHeartQuantity) txtHeartQuantity->SetText("+" + std::to_string(Configs::GetMaxHeart()));

    SetActive(btnBuyAds, false);
    SetActive(btnBuyAdsCount, false);
    SetActive(btnBuyAdsGray, false);
    platform::Transform* coin = btnBuyCoin ? &btnBuyCoin->transform() : nullptr;
    const platform::Vector3 centred(0.f, _btnBuyCoinPos.y, 0.f);
    if (Configs::CanShowRewarded(Placement)) {
        switch (CV_Data::GetIntData(HeartRwKey)) {
            case 2:
                SetActive(btnBuyAds, true);
                if (coin) coin->SetLocalPosition(_btnBuyCoinPos);
                break;
            case 1: {
                const int32_t limit = CV_Data::GetIntData(HeartRwLimitKey);
                const int32_t left = limit - (data ? data->TotalHeartAdsUsed() : 0);
                if (left < 1) {
                    SetActive(btnBuyAdsGray, true);
                    SetAdsCount(txtAdsCountGray.Get(), adsCountGrayLocalized_.get(), "0", limit);
                } else {
                    SetActive(btnBuyAdsCount, true);
                    SetAdsCount(txtAdsCount.Get(), adsCountLocalized_.get(), std::to_string(left), limit);
                }
                if (coin) coin->SetLocalPosition(_btnBuyCoinPos);
                break;
            }
            case 0:
                if (coin) coin->SetLocalPosition(centred);
                break;
            default:
                // An unknown mode offers no advertisement and leaves the coin button as it is.
                break;
        }
    } else if (coin) {
        coin->SetLocalPosition(centred);
    }
    CheckShowHideCountdownTime();
}

void MoreHeartPopup::SetAdsCount(platform::Text* text, platform::LocalizedText* localized, const std::string& left,
                                 int32_t limit) {
    TMPLocalizeUtils::SetParamLocalize(localized, {left, std::to_string(limit)});
    // A language table without the term leaves the text as it was: it still tells the count.
    if (text && (!localized || localized->Text().empty())) text->SetText(left + "/" + std::to_string(limit));
}

void MoreHeartPopup::CheckShowHideCountdownTime() {
    GameData* data = GameData::Instance();
    CountDownTextUI* countdown = txtCountDownTextUI.Get();
    if (!countdown || !data) return;
    countdown->gameObject().SetActive(true);
    if (data->Heart() >= Configs::GetMaxHeart()) {
        countdown->StopCountDown("", false);
        return;
    }
    const DateTime start = data->GetStartTime();
    const double seconds = HeartSystemManager::SecondsPerHeart;
    // A start near the end of time (a save the heart system has not repaired yet) would overflow.
    const DateTime next = start.Ticks() > DateTime::MaxValue().AddSeconds(-seconds).Ticks()
                              ? DateTime(DateTime::MaxTicks, start.Kind())
                              : start.AddSeconds(seconds);
    countdown->Show(DateTime::Now(), next, nullptr);
    SetActive(btnBuyCoin, true);
}

void MoreHeartPopup::BuyHeartCoin() {
    GameData* data = GameData::Instance();
    if (!data) return;
    const int32_t missing = Configs::GetMaxHeart() - data->Heart();
    if (missing < 1) {
        ShowPassExpiredHeartCapTooltip();
        return;
    }
    if (data->Coin() < RefillCost) {
        OutOfCoinChain::Run(OutOfCoinSource, canvasGroup);
        return;
    }
    if (_isClicked) return;
    _isClicked = true;
    RuzIRE::AddTrackingEventFirebase("coin_refill_heart");
    // The balance was checked above; a refusal still must not hand out the hearts.
    if (!data->ConsumeCoin(RefillCost, "purchase", Placement)) {
        _isClicked = false;
        return;
    }
    data->AddHeart(missing, false, "exchange", "more_heart");
    gotHearts_ = true;
    Hide();
}

void MoreHeartPopup::BuyHeartAds() {
    BuyHeartWithAd(false);
}

void MoreHeartPopup::BuyAdsCount() {
    BuyHeartWithAd(true);
}

void MoreHeartPopup::BuyHeartWithAd(bool limited) {
    if (_isClicked) return;
    _isClicked = true;
    if (!Configs::CanShowRewarded(Placement)) {
        _isClicked = false;
        return;
    }
    GameData* data = GameData::Instance();
    if (!data || data->Heart() >= Configs::GetMaxHeart()) {
        _isClicked = false;
        if (data) ShowPassExpiredHeartCapTooltip();
        return;
    }
    const uint64_t request = ++adRequest_;
    adAnswered_ = false;
    // Armed before the request: a spent ticket answers inside the call.
    StartCoroutine(ClearClickedAfter(AdsGuardSeconds));
    platform::Ref<MoreHeartPopup> self(this);
    RuzIRE::OpenAdReward(Placement, [self, limited, request](bool success) {
        if (auto* popup = self.Get()) popup->OnAdResult(limited, request, success);
    });
}

void MoreHeartPopup::OnAdResult(bool limited, uint64_t request, bool success) {
    // One grant per showing of an ad: only the latest request, once, while its showing lasts.
    if (request != adRequest_ || adAnswered_) return;
    adAnswered_ = true;
    if (!success) return;
    GameData* data = GameData::Instance();
    if (!data) return;
    RuzIRE::AddTrackingEventFirebase("ads_more_heart");
    data->AddHeart(1, false, "use_reward_ads", "more_heart");
    if (limited) {
        data->SetTotalHeartAdsUsed(data->TotalHeartAdsUsed() + 1);
        RefreshUI();
    }
    gotHearts_ = true;
    Hide();
}

platform::Routine MoreHeartPopup::ClearClickedAfter(float seconds) {
    co_await platform::WaitForSeconds{seconds};
    _isClicked = false;
}

void MoreHeartPopup::BuyAdsGray() {
    SettingManager::Vibrate(VibrationConstant::_lightAmplitude, 220.f, VibrationConstant::_lightDuration);
    KitTooltipManager::Show(Localized(NoMoreFreeUseTerm), TooltipSeconds);
}

void MoreHeartPopup::OnClose() {
    if (_isClicked) return;
    _isClicked = true;
    Hide();
}

void MoreHeartPopup::OnChangeHeart(ChangeHeartArgs) {
    CheckShowHideCountdownTime();
    RefreshUI();
}

void MoreHeartPopup::OnChangeInfiHeart(ChangeInfiHeartArgs) {
    GameData* data = GameData::Instance();
    if (data && data->IsInfiHeart() && gameObject().activeSelf()) Hide();
}

std::string MoreHeartPopup::PassExpiredHeartCapText(int32_t cap) {
    static constexpr const char* names[] = {"Ruvi Pass", "Festive Pass", "Summer Pass", "Halloween Pass"};
    const int32_t id = currentPassEventId ? currentPassEventId() : 0;
    const char* name = id >= 1 && id <= 3 ? names[id] : names[0];
    return std::string(name) + " is over. Max Lives reset to " + std::to_string(cap) + ".";
}

void MoreHeartPopup::ShowPassExpiredHeartCapTooltip() {
    KitTooltipManager::Show(PassExpiredHeartCapText(Configs::GetMaxHeart()), TooltipSeconds);
}

namespace {

using platform::GameObject;
using Ui = UiTemplate;

CountDownTextUI* CountdownChild(GameObject& parent, const char* name) {
    GameObject* object = Ui::Child(parent, name);
    auto* countdown = object->AddComponent<CountDownTextUI>();
    countdown->text = object->AddComponent<platform::Text>();
    return countdown;
}

void BuildMoreHeartPopup(GameObject& root) {
    // Pushed popups start hidden; the framework shows them. Hidden before the popup is added, so
    // its set-up (Awake) runs on the first showing, with every field below in place.
    root.SetActive(false);
    auto* group = root.AddComponent<platform::CanvasGroup>();
    auto* popup = root.AddComponent<MoreHeartPopup>();
    popup->canvasGroup = group;
    // A panel with a title under what follows: bare over the dim screen, a lone number and a
    // price told nothing of what the popup was for.
    Ui::Child(root, "Panel");
    Ui::TextChild(root, "TxtTitle", {0, 0}, {700, 110}, "More lives");
    // The hearts left, written on a heart.
    Ui::Child(root, "HeartIcon");
    popup->txtHeart = Ui::TextChild(root, "TxtHeart");
    popup->txtHeartQuantity = Ui::TextChild(root, "TxtHeartQuantity");
    popup->txtRefillNum = Ui::TextChild(root, "TxtRefillNum");
    popup->txtCountDownTextUI = CountdownChild(root, "TxtCountDown");
    popup->btnBuyCoin = Ui::ButtonChild(root, "BtnBuyCoin");
    popup->btnBuyCoin->transform().SetLocalPosition(platform::Vector3(-120.f, -180.f, 0.f));
    // The price's coin: the price sits right of it.
    Ui::Child(popup->btnBuyCoin->gameObject(), "CoinIcon");
    popup->txtRefillCost = Ui::TextChild(popup->btnBuyCoin->gameObject(), "TxtRefillCost");
    popup->btnBuyAds = Ui::ButtonChild(root, "BtnBuyAds");
    // The ad button's face: without it, it is a blank square beside the coin price.
    Ui::TextChild(popup->btnBuyAds->gameObject(), "Label", {0, 0}, {200, 100}, "Free");
    popup->btnBuyAdsCount = Ui::ButtonChild(root, "BtnBuyAdsCount");
    // The limited offers say what they give above the count left today: a count alone read as
    // a score.
    Ui::TextChild(popup->btnBuyAdsCount->gameObject(), "Label", {0, 0}, {200, 70}, "Free");
    popup->txtAdsCount = Ui::TextChild(popup->btnBuyAdsCount->gameObject(), "TxtAdsCount");
    popup->btnBuyAdsGray = Ui::ButtonChild(root, "BtnBuyAdsGray");
    Ui::TextChild(popup->btnBuyAdsGray->gameObject(), "Label", {0, 0}, {200, 70}, "Free");
    popup->txtAdsCountGray = Ui::TextChild(popup->btnBuyAdsGray->gameObject(), "TxtAdsCountGray");
    for (auto* ad : {popup->btnBuyAds.Get(), popup->btnBuyAdsCount.Get(), popup->btnBuyAdsGray.Get()})
        ad->transform().SetLocalPosition(platform::Vector3(120.f, -180.f, 0.f));
    popup->btnClose = Ui::ButtonChild(root, "BtnClose");
    // A close button without a mark reads as a plain red square.
    Ui::TextChild(popup->btnClose->gameObject(), "Label", {0, 0}, {100, 100}, "X");

    // The title, the hearts and the refill time in the middle of the panel, the two ways to buy
    // under them (at the places the buttons were given above), the close button in the panel's
    // top right corner.
    using L = UiLayout;
    using P = UiPalette;
    L::Apply(root, {
        L::Fill("", {0, 0}, L::Colored(P::Dim)),
        L::At("Panel", L::Center, {0, 150}, {860, 840}, L::Colored(P::Panel)),
        L::At("TxtTitle", L::Center, {0, 480}, {600, 110}, L::Label(80, P::Dark)),
        L::At("HeartIcon", L::Center, {-90, 300}, {170, 170}, L::Colored(P::Heart)),
        L::At("TxtHeart", L::Center, {-90, 300}, {170, 170}, L::Label(84)),
        L::At("TxtHeartQuantity", L::Center, {90, 300}, {220, 140}, L::Label(100, P::Heart)),
        L::At("TxtRefillNum", L::Center, {0, 150}, {700, 80}, L::Label(44, P::Dark)),
        L::At("TxtCountDown", L::Center, {0, 70}, {700, 80}, L::Label(44, P::Dark)),
        L::At("BtnBuyCoin", L::Center, {-120, -180}, {220, 130}, L::Colored(P::Play)),
        L::At("BtnBuyCoin/CoinIcon", L::Center, {-65, 0}, {50, 50}, L::Colored(P::Coin)),
        L::At("BtnBuyCoin/TxtRefillCost", L::Center, {25, 0}, {150, 100}, L::Label(52)),
        L::At("BtnBuyAds", L::Center, {120, -180}, {220, 130}, L::Colored(P::Primary)),
        L::Fill("BtnBuyAds/Label", {0, 0}, L::Label(52)),
        L::At("BtnBuyAdsCount", L::Center, {120, -180}, {220, 130}, L::Colored(P::Primary)),
        L::At("BtnBuyAdsCount/Label", L::Center, {0, 22}, {200, 70}, L::Label(48)),
        L::At("BtnBuyAdsCount/TxtAdsCount", L::Center, {0, -35}, {200, 50}, L::Label(36)),
        L::At("BtnBuyAdsGray", L::Center, {120, -180}, {220, 130}, L::Colored(P::Secondary)),
        L::At("BtnBuyAdsGray/Label", L::Center, {0, 22}, {200, 70}, L::Label(48)),
        L::At("BtnBuyAdsGray/TxtAdsCountGray", L::Center, {0, -35}, {200, 50}, L::Label(36)),
        L::At("BtnClose", L::Center, {365, 505}, {100, 100}, L::Colored(P::Close)),
        L::Fill("BtnClose/Label", {0, 0}, L::Label(64)),
    });
}

}  // namespace

void MoreHeartPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, BuildMoreHeartPopup);
}
