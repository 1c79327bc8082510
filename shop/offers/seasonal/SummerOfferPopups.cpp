/*
 * Builds the two summer offers' shop windows from one shared layout and fills them from each
 * offer's payload and config. Awake writes the package's reward amounts, and OnShow calls Init to
 * refresh the buy button, the purchases left and the discount. A confirmed purchase only hides the
 * window here; the grant and the count belong to the offer's service. Closing by the button
 * resumes the paused home flow once the window is hidden and refreshes the offer's home entry.
 */
#include <memory>
#include <string>
#include <utility>

#include "analytics/Metricove.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "shop/offers/seasonal/SeasonalOfferHomeEntries.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/localization/LocalizedText.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/seasonal/SummerOffer1Config.h"
#include "shop/offers/seasonal/SummerOffer1Popup.h"
#include "shop/offers/seasonal/SummerOffer1Service.h"
#include "shop/offers/seasonal/SummerOffer1StepSO.h"
#include "shop/offers/seasonal/SummerOffer2Config.h"
#include "shop/offers/seasonal/SummerOffer2Popup.h"
#include "shop/offers/seasonal/SummerOffer2Service.h"
#include "shop/offers/seasonal/SummerOffer2StepSO.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// Builds the shared layout: title, close, the amount texts, the available and discount texts and
// one buy button per package index under "BtnIapContainer", all selling the offer's one product.
template <class Popup>
void BuildSummerPopup(platform::GameObject& root, const char* title, bool withAddBoxTime) {
    auto* popup = root.AddComponent<Popup>();
    SummerOfferPopupParts& parts = popup->parts;
    platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {960, 1400});
    UiTemplate::TextChild(*panel, "TxtTitle", {0, 620}, {700, 100}, title);
    parts.btnClose = UiTemplate::KitButtonChild(*panel, "BtnClose", {420, 640}, {90, 90}, "X");
    parts.txtDiscountPercentage = UiTemplate::TextChild(*panel, "TxtDiscountPercentage", {-330, 520}, {180, 80}, "");
    parts.txtCoin = UiTemplate::TextChild(*panel, "TxtCoin", {0, 360}, {500, 80}, "");
    parts.txtHeartTime = UiTemplate::TextChild(*panel, "TxtHeartTime", {-240, 220}, {220, 80}, "");
    parts.txtHammer = UiTemplate::TextChild(*panel, "TxtHammer", {0, 220}, {220, 80}, "");
    parts.txtBroom = UiTemplate::TextChild(*panel, "TxtBroom", {240, 220}, {220, 80}, "");
    parts.txtScissors = UiTemplate::TextChild(*panel, "TxtScissors", {-240, 100}, {220, 80}, "");
    // Only the second offer passes true. For the first the reference stays unset, and
    // UpdateRewardDisplay skips a text that is not there.
    if (withAddBoxTime) parts.txtAddBoxTime = UiTemplate::TextChild(*panel, "TxtAddBoxTime", {240, 100}, {220, 80}, "");
    parts.txtAvailable = UiTemplate::TextChild(*panel, "TxtAvailable", {0, -200}, {500, 80}, "");
    platform::GameObject* container = UiTemplate::Child(*panel, "BtnIapContainer", {0, -400}, {500, 160});
    parts.btnIapContainer = container;
    // The child order is the package index, which UpdateIapButton relies on: another child put
    // before the buttons would shift the match. The names count from 1, so package 0 is "BtnBuy1".
    // The buttons lie on top of each other, as one is active at a time.
    for (int i = 0; i < Popup::PackageCount; ++i) {
        platform::Button* buy =
            UiTemplate::ButtonChild(*container, "BtnBuy" + std::to_string(i + 1), {0, 0}, {460, 140});
        platform::Text* price = UiTemplate::TextChild(buy->gameObject(), "Price", {0, 0}, {460, 140}, "");
        // The price covers the whole button, so it must not take the taps meant for the button
        // under it.
        price->SetRaycastTarget(false);
        auto* product = buy->gameObject().AddComponent<platform::ProductButton>();
        // The product id is the same on each button and so cannot tell which package was bought;
        // the service takes that from the payload's packId.
        product->productId = Popup::ProductId;
        buy->gameObject().AddComponent<ButtonIAPSupport>()->_txtPrice = price;
        product->onPurchaseComplete.Add(
            platform::Delegate<const platform::StoreProduct&>(popup, &Popup::PurchaseSuccess));
    }
}

// Null when no home screen exists; the close handlers then skip the entry refresh.
HomeFrame* FindHome() { return platform::FindObjectOfType<HomeFrame>(); }

}  // namespace

// ---------------------------------------------------------------- shared parts

void SummerOfferPopupParts::UpdateRewardDisplay(const std::vector<RewardPreview>& pack) const {
    for (const RewardPreview& preview : pack) {
        // Primary() is dereferenced below, so a preview that is not a single reward is left out
        // here.
        if (!preview.IsSingle()) continue;
        const Reward& reward = *preview.Primary();
        platform::Text* text = nullptr;
        switch (reward.type) {
            case Reward::Type::Coins:
                text = txtCoin.Get();
                break;
            case Reward::Type::HeartTime:
                text = txtHeartTime.Get();
                break;
            // The text names differ from the reward types: AddSlot is shown as the hammer, Clean
            // as the broom and MagicBox as the scissors. The Valentine config's log uses the same
            // pairs.
            case Reward::Type::AddSlot:
                text = txtHammer.Get();
                break;
            case Reward::Type::Clean:
                text = txtBroom.Get();
                break;
            case Reward::Type::MagicBox:
                text = txtScissors.Get();
                break;
            case Reward::Type::AddBoxTime:
                text = txtAddBoxTime.Get();
                break;
            default:
                break;
        }
        // Null for a type without a text in this layout. The amount is set, not added: of two
        // single previews of one type, the later one stays visible.
        if (text) text->SetText(RewardUtils::FormatAmount(reward.type, reward.amount));
    }
}

// Leaves active just the child whose index is packId: for packId 2 that is "BtnBuy3". An index
// outside the children hides all of them, so nothing can be bought.
void SummerOfferPopupParts::UpdateIapButton(int packId) const {
    platform::GameObject* container = btnIapContainer.Get();
    if (!container) return;
    platform::Transform& holder = container->transform();
    for (int i = 0; i < holder.childCount(); ++i)
        if (platform::Transform* child = holder.GetChild(i)) child->gameObject().SetActive(i == packId);
}

void SummerOfferPopupParts::SetAvailable(platform::LocalizedText* localized, const std::string& value) const {
    // A table without the term leaves the text empty: the count still shows.
    TMPLocalizeUtils::SetParamOrValue(localized, txtAvailable.Get(), value);
}

// ---------------------------------------------------------------- summer offer 1

SummerOffer1Popup::SummerOffer1Popup() = default;
SummerOffer1Popup::~SummerOffer1Popup() = default;

void SummerOffer1Popup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        BuildSummerPopup<SummerOffer1Popup>(root, "Summer Offer", false);
    });
}

// A missing payload, config or package leaves the amount texts empty, as the template made them.
void SummerOffer1Popup::Awake() {
    hookClose_.Bind(parts.btnClose.Get(), this, &SummerOffer1Popup::OnClose);
    availableLocalized_ = TMPLocalizeUtils::BindParamTerm(parts.txtAvailable.Get(), AvailableTerm);
    if (auto payload = SummerOffer1Service::FindPayload())
        if (const SummerOffer1Config* config = SummerOffer1Config::Instance())
            if (const SummerOffer1Package* package = config->GetPackage(payload->packId))
                parts.UpdateRewardDisplay(package->pack);
}

void SummerOffer1Popup::OnDestroy() { hookClose_.Unbind(); }

void SummerOffer1Popup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // The same window can be shown again after a close; without this reset its close button would
    // stay dead.
    _isClicked = false;
    Init();
}

// Packages run from 0 to 4, as SummerOffer1Service::GetPackID gives them: 0 shows 60%, 4 shows
// 50%, and 1 to 3 show 40%.
std::string SummerOffer1Popup::DiscountText(int packId) {
    if (packId == 0) return "60%";
    if (packId == 4) return "50%";
    return "40%";
}

void SummerOffer1Popup::Init() {
    auto payload = SummerOffer1Service::FindPayload();
    // Leaves before the show event, so a window without a session is not reported as an offer
    // shown.
    if (!payload) return;
    Metricove::PushEventIAPShow(IAPShowType::pack, SummerOffer1Service::GetPackName(payload->packId));
    parts.UpdateIapButton(payload->packId);
    parts.SetAvailable(availableLocalized_.get(),
                       payload->isClosedSession ? "0" : "1/" + std::to_string(SummerOffer1Config::AVAILABLE_PACK));
    if (platform::Text* text = parts.txtDiscountPercentage.Get()) text->SetText(DiscountText(payload->packId));
}

void SummerOffer1Popup::PurchaseSuccess(const platform::StoreProduct&) {
    // Only while shown: a cached, hidden popup's buttons do not take other screens' purchases.
    if (!gameObject().activeSelf()) return;
    // Hidden without a resume callback, unlike OnClose: the service's purchase presentation
    // resumes the flow when the reward is closed, and resuming here would let the flow run on
    // behind it.
    Hide();
}

void SummerOffer1Popup::OnClose() {
    // A second tap while the window is hiding would otherwise resume the flow twice.
    if (_isClicked) return;
    _isClicked = true;
    // ResumeFor returns a callable, hence the second pair of brackets. It runs from Hide's
    // callback, so the flow goes on only after the window is gone.
    Hide([] { TimedOffer::ResumeFor<SummerOffer1StepSO>("summer_offer1_popup_closed")(); });
    if (auto payload = SummerOffer1Service::FindPayload(); payload && TimedOffer::IsRealtimeEndSession(*payload))
        payload->isClosedSession = true;  // written with the payload's next save
    if (HomeFrame* home = FindHome()) CheckShowButtonSummerOffer1(*home);
}

// ---------------------------------------------------------------- summer offer 2

SummerOffer2Popup::SummerOffer2Popup() = default;
// Defined here, where LocalizedText.h is included: deleting through the unique_ptr member needs
// the complete type.
SummerOffer2Popup::~SummerOffer2Popup() = default;

void SummerOffer2Popup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        BuildSummerPopup<SummerOffer2Popup>(root, "Summer Offer", true);
    });
}

void SummerOffer2Popup::Awake() {
    hookClose_.Bind(parts.btnClose.Get(), this, &SummerOffer2Popup::OnClose);
    availableLocalized_ = TMPLocalizeUtils::BindParamTerm(parts.txtAvailable.Get(), AvailableTerm);
    if (auto payload = SummerOffer2Service::FindPayload())
        if (const SummerOffer2Config* config = SummerOffer2Config::Instance())
            if (const SummerOffer2Package* package = config->GetPackage(payload->packId))
                parts.UpdateRewardDisplay(package->pack);
}

void SummerOffer2Popup::OnDestroy() { hookClose_.Unbind(); }

void SummerOffer2Popup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    _isClicked = false;
    Init();
}

std::string SummerOffer2Popup::DiscountText(int packId) {
    if (packId == 0) return "50%";
    if (packId == 3) return "45%";
    return "40%";
}

void SummerOffer2Popup::Init() {
    auto payload = SummerOffer2Service::FindPayload();
    if (!payload) return;
    Metricove::PushEventIAPShow(IAPShowType::pack, SummerOffer2Service::GetPackName(payload->packId));
    parts.UpdateIapButton(payload->packId);
    // A new session shows "2/2" and, after one purchase, "1/2". The left number starts from
    // SummerOffer2Service::StartAvailablePack and the right one is the config's constant, so the
    // two must be changed together.
    parts.SetAvailable(availableLocalized_.get(), std::to_string(payload->availablePack) + "/" +
                                                      std::to_string(SummerOffer2Config::AVAILABLE_PACK));
    if (platform::Text* text = parts.txtDiscountPercentage.Get()) text->SetText(DiscountText(payload->packId));
}

void SummerOffer2Popup::PurchaseSuccess(const platform::StoreProduct&) {
    // The first purchase of a session may lead to this window being reopened, so it can be hidden
    // and cached between two purchases.
    if (!gameObject().activeSelf()) return;
    Hide();
}

void SummerOffer2Popup::OnClose() {
    if (_isClicked) return;
    _isClicked = true;
    Hide([] { TimedOffer::ResumeFor<SummerOffer2StepSO>("summer_offer2_popup_closed")(); });
    // FindPayload hands out the stored object itself, so the mark is seen by the entry refresh
    // below, which must come after it. Nothing is saved here.
    if (auto payload = SummerOffer2Service::FindPayload(); payload && TimedOffer::IsRealtimeEndSession(*payload))
        payload->isClosedSession = true;
    if (HomeFrame* home = FindHome()) CheckShowButtonSummerOffer2(*home);
}
