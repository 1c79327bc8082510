#include "shop/NoAdsPopup.h"

#include <string>
#include <utility>

#include "ads/MediationManager.h"
#include "analytics/Metricove.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/localization/LocalizedText.h"
#include "platform/services/store/ProductButton.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "remote_config/SDKManager.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/IAPItemView.h"
#include "shop/IAPRewardCatalogService.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using PurchaseDelegate = platform::Delegate<const platform::StoreProduct&>;

std::unique_ptr<platform::LocalizedText> Localize(const platform::Ref<platform::Text>& text, const char* term) {
    if (!text) return nullptr;
    platform::Ref<platform::Text> target = text;
    auto localized = std::make_unique<platform::LocalizedText>([target](const std::string& value) {
        if (auto* t = target.Get()) t->SetText(value);
    });
    localized->SetTerm(term);
    return localized;
}

bool IsZero(const platform::Vector3& v) {
    return v.x == 0.f && v.y == 0.f && v.z == 0.f;
}

// A pointer went down in this frame: the primary mouse button, or a finger in its first phase.
bool PointerWentDown() {
    if (platform::Input::GetMouseButtonDown(0)) return true;
    for (const platform::Touch& touch : platform::Input::touches())
        if (touch.phase == platform::TouchPhase::Began) return true;
    return false;
}

// No pointer is held: the primary mouse button is up and every finger has ended or was cancelled.
bool NoPointerHeld() {
    if (platform::Input::GetMouseButton(0)) return false;
    for (const platform::Touch& touch : platform::Input::touches())
        if (touch.phase != platform::TouchPhase::Ended && touch.phase != platform::TouchPhase::Canceled) return false;
    return true;
}

}  // namespace

NoAdsPopup::NoAdsPopup() = default;
NoAdsPopup::~NoAdsPopup() = default;

void NoAdsPopup::Init(std::function<void()> onClose) {
    _onClose = std::move(onClose);
}

void NoAdsPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &NoAdsPopup::OnClickClose);
    hookInfo_.Bind(btnInfo.Get(), this, &NoAdsPopup::OnClickInfo);
    SetupInfoPopup();
    title_ = Localize(txtTitle, TitleTerm);
    info_ = Localize(txtInfo, InfoTerm);

    IAPRewardCatalogService::Entry entry;
    const IAPRewardCatalogService* catalog = IAPRewardCatalogService::Instance();
    if (catalog && catalog->TryGetByLogicId(IapLogicId::NoAdBundle, entry)) {
        if (IAPItemView* view = noAdsIAPItemView.Get()) view->Setup(entry);
        if (platform::ProductButton* buy = btnBuy.Get()) buy->productId = entry.productId;
    } else {
        // The card keeps what the template shows; the buy button keeps the template's product.
        platform::Debug::LogWarning("[NoAdsPopup] no catalogue entry for NoAdBundle: the card keeps its template state");
    }
    if (platform::ProductButton* buy = btnBuy.Get()) {
        buy->onPurchaseComplete.Add(PurchaseDelegate(this, &NoAdsPopup::OnPurchaseComplete));
        hookedBuy_ = buy;
    }
}

void NoAdsPopup::OnDestroy() {
    hookClose_.Unbind();
    hookInfo_.Unbind();
    if (platform::ProductButton* buy = hookedBuy_.Get())
        buy->onPurchaseComplete.Remove(PurchaseDelegate(this, &NoAdsPopup::OnPurchaseComplete));
    hookedBuy_.Reset();
    KillInfoTweens();
    ReleaseAds();
}

void NoAdsPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    _isClicked = false;
    ResetInfoPopup();
    SDKManager::AddTrackingEvent(ShowEvent);
    Metricove::PushEventIAPShow(IAPShowType::pack, PackName);
    MediationManager::ToggleIsShowingAds(true);
    holdingAds_ = true;
}

void NoAdsPopup::OnClickClose() {
    if (_isClicked) return;
    _isClicked = true;
    // The flag comes down before the close action: that action may open the VIP offer, which
    // raises the flag for itself and must keep it.
    ReleaseAds();
    std::function<void()> onClose = std::move(_onClose);
    _onClose = nullptr;
    if (onClose) onClose();
    if (OnClosed) OnClosed();
    Hide();
}

void NoAdsPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    ResetInfoPopup();
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}

void NoAdsPopup::OnDisable() {
    // Every way out (a bought bundle, a scene load that turns all popups off) lets ads run again.
    ReleaseAds();
}

void NoAdsPopup::OnPurchaseComplete(const platform::StoreProduct& /*product*/) {
    // No VIP offer after a bought bundle.
    _onClose = nullptr;
    if (OnBundleBought) OnBundleBought();
    Hide();
}

void NoAdsPopup::ReleaseAds() {
    if (!holdingAds_) return;
    holdingAds_ = false;
    MediationManager::ToggleIsShowingAds(false);
}

// ---------------------------------------------------------------- info bubble

void NoAdsPopup::SetupInfoPopup() {
    platform::GameObject* bubble = infoPopup.Get();
    if (!bubble) return;
    const platform::Vector3 scale = bubble->transform().localScale();
    _infoPopupShownScale = IsZero(scale) ? platform::Vector3{1.f, 1.f, 1.f} : scale;
    // The bubble only explains: it never takes a tap, so the tap that closes it reaches whatever
    // lies below.
    auto* group = bubble->GetComponent<platform::CanvasGroup>();
    if (!group) group = bubble->AddComponent<platform::CanvasGroup>();
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    ResetInfoPopup();
}

void NoAdsPopup::KillInfoTweens() {
    if (platform::GameObject* bubble = infoPopup.Get()) platform::DOKill(&bubble->transform());
}

void NoAdsPopup::ResetInfoPopup() {
    platform::GameObject* bubble = infoPopup.Get();
    if (!bubble) return;
    _isInfoPopupShown = false;
    _suppressInfoClickUntilPointerReleased = false;
    KillInfoTweens();
    bubble->transform().SetLocalScale(platform::Vector3{0.f, 0.f, 0.f});
    bubble->SetActive(false);
}

void NoAdsPopup::OnClickInfo() {
    if (_suppressInfoClickUntilPointerReleased) {
        _suppressInfoClickUntilPointerReleased = false;
        return;
    }
    ShowInfoPopup();
}

void NoAdsPopup::ShowInfoPopup() {
    platform::GameObject* bubble = infoPopup.Get();
    if (!bubble) return;
    _isInfoPopupShown = true;
    KillInfoTweens();
    bubble->transform().SetLocalScale(platform::Vector3{0.f, 0.f, 0.f});
    bubble->SetActive(true);
    platform::DOScale(&bubble->transform(), _infoPopupShownScale, infoPopupAnimationDuration)
        .SetEase(infoPopupShowEase)
        .SetUpdate(true);
}

void NoAdsPopup::HideInfoPopup() {
    platform::GameObject* bubble = infoPopup.Get();
    if (!bubble || !_isInfoPopupShown) return;
    _isInfoPopupShown = false;
    KillInfoTweens();
    platform::Ref<platform::GameObject> target(bubble);
    platform::DOScale(&bubble->transform(), platform::Vector3{0.f, 0.f, 0.f}, infoPopupAnimationDuration)
        .SetEase(infoPopupHideEase)
        .SetUpdate(true)
        .OnComplete([target] {
            if (platform::GameObject* object = target.Get()) object->SetActive(false);
        });
}

void NoAdsPopup::Update() {
    if (_isInfoPopupShown && PointerWentDown()) {
        _suppressInfoClickUntilPointerReleased = true;
        HideInfoPopup();
    }
}

void NoAdsPopup::LateUpdate() {
    if (_suppressInfoClickUntilPointerReleased && NoPointerHeld()) _suppressInfoClickUntilPointerReleased = false;
}

// ---------------------------------------------------------------- template

namespace {

using platform::GameObject;
using Ui = UiTemplate;

// The bundle's product as the shipped catalogue names it; the catalogue entry replaces it when the
// popup wakes.
constexpr const char* kDefaultBundleProduct = "puzzle.tanglory.mirthwind.puzzle.noadsbundle";

void BuildNoAdsPopup(GameObject& root) {
    auto* popup = root.AddComponent<NoAdsPopup>();
    GameObject* panel = Ui::Child(root, "Panel", {0, 0}, {900, 1300});
    popup->txtTitle = Ui::TextChild(*panel, "TxtTitle", {0, 560}, {760, 110}, "");
    popup->btnClose = Ui::KitButtonChild(*panel, "BtnClose", {390, 580}, {90, 90}, "X");
    popup->btnInfo = Ui::KitButtonChild(*panel, "BtnInfo", {-390, 580}, {90, 90}, "i");

    // The offer card: the bundle's name and amounts.
    GameObject* card = Ui::Child(*panel, "Card", {0, 60}, {800, 760});
    auto* view = card->AddComponent<IAPItemView>();
    view->nameText = Ui::TextChild(*card, "TxtName", {0, 300}, {700, 90}, "");
    view->coinText = Ui::TextChild(*card, "TxtCoin", {0, 160}, {500, 80}, "");
    view->boosterSlotText = Ui::TextChild(*card, "TxtBoosterSlot", {-240, 10}, {200, 80}, "");
    view->boosterMagicText = Ui::TextChild(*card, "TxtBoosterMagic", {0, 10}, {200, 80}, "");
    view->boosterCleanText = Ui::TextChild(*card, "TxtBoosterClean", {240, 10}, {200, 80}, "");
    popup->noAdsIAPItemView = view;

    // The buy button as every store button is made: the store's product button and the game's
    // companion, with the price label.
    platform::Button* buy = Ui::ButtonChild(*panel, "BtnBuy", {0, -470}, {480, 150});
    platform::Text* price = Ui::TextChild(buy->gameObject(), "TxtPrice", {0, 0}, {480, 150}, "");
    auto* product = buy->gameObject().AddComponent<platform::ProductButton>();
    product->productId = kDefaultBundleProduct;
    // The companion wires itself to the product button's answers when it starts.
    buy->gameObject().AddComponent<ButtonIAPSupport>()->_txtPrice = price;
    popup->btnBuy = product;

    // The explanation bubble under the info button; it starts closed.
    GameObject* bubble = Ui::Child(*panel, "InfoPopup", {-200, 420}, {520, 220});
    popup->txtInfo = Ui::TextChild(*bubble, "TxtInfo", {0, 0}, {480, 190}, "");
    popup->infoPopup = bubble;
}

}  // namespace

void NoAdsPopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, BuildNoAdsPopup);
}
