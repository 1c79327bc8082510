/*
 * Builds the four pass-offer templates and drives the popup they create. A template holds up to
 * four layouts, all built inactive. Awake hooks the buttons and binds the localized texts, then
 * Init stores the placement, puts the products on the buy buttons, activates the one layout that
 * applies and reports the offers, and OnShow fills the title. The pass record is looked up afresh
 * at each of these steps rather than kept, and the placement is the state that Init, the buy
 * clicks and the delayed SetPlacement share.
 */
#include "events/streaks/season_pass/ui/MasterPassActivatePopup.h"

#include <string>
#include <utility>

#include "analytics/FeatureData.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizedText.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/MetricoveButtonIAP.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// The placement a buy button reports when no opening handed it one.
constexpr IAPPlacement kOwnPlacement = IAPPlacement::home_icon;

// A store buy button: the product (bound at Init from the skin's entry), its analytics companion
// with the offer's show type and pack name, and the game's companion with the price label.
platform::Button* BuyButton(platform::GameObject& parent, const char* name, platform::Vector2 position,
                            IAPShowType showType, const char* packName) {
    platform::Button* buy = UiTemplate::ButtonChild(parent, name, position, {340, 110});
    platform::Text* price = UiTemplate::TextChild(buy->gameObject(), "TxtPrice", {0, 0}, {340, 110}, "");
    // The label covers the whole button, so it must not take the taps meant for the button under
    // it.
    price->SetRaycastTarget(false);
    buy->gameObject().AddComponent<platform::ProductButton>();
    auto* tracking = buy->gameObject().AddComponent<MetricoveButtonIAP>();
    tracking->btn_Buy = buy;
    // The pack name set here is also what BindProducts reads back to choose between the ultimate
    // and the premium product, so it has to be one of the two pack-name constants.
    tracking->SetTrackingData(showType, packName);
    tracking->SetPlacementType(kOwnPlacement);
    buy->gameObject().AddComponent<ButtonIAPSupport>()->_txtPrice = price;
    return buy;
}

// One offer layout: the premium offer, and with the ultimate offer its skip texts and buy button.
platform::GameObject* BuildLayout(MasterPassActivatePopup& popup, platform::GameObject& panel, const char* name,
                                  bool ultimate, bool cardAlbum) {
    platform::GameObject* layout = UiTemplate::Child(panel, name, {0, -60}, {860, 900});
    const IAPShowType showType = ultimate ? IAPShowType::multiple_pack : IAPShowType::pack;
    const char* rewards = cardAlbum ? "Premium rewards with album cards" : "Premium rewards on every stage";
    // With the ultimate offer the premium block moves up to y 230 to leave room for the skip block
    // at y -230; alone it sits in the middle at 0.
    platform::GameObject* premium = UiTemplate::Child(*layout, "Premium", {0, ultimate ? 230.f : 0.f}, {820, 380});
    UiTemplate::TextChild(*premium, "TxtRewards", {0, 90}, {780, 120}, rewards);
    BuyButton(*premium, "BtnBuyPremium", {0, -110}, showType, MasterPassActivatePopup::PremiumPackName);
    if (!ultimate) {
        // Layouts start hidden, and ShowLayout later activates the one that applies.
        layout->SetActive(false);
        return layout;
    }
    platform::GameObject* skip = UiTemplate::Child(*layout, "Ultimate", {0, -230}, {820, 400});
    // Each ultimate layout appends one entry to the three stage-text lists. A popup is built with
    // two such layouts, so index 0 is the normal layout and index 1 the card-album one, and the
    // lists stay parallel.
    popup.txtUltimateSkipToStage.emplace_back(UiTemplate::TextChild(*skip, "TxtSkipTo", {0, 140}, {780, 90}, ""));
    popup.txtUltimateFromStage.emplace_back(UiTemplate::TextChild(*skip, "TxtFrom", {-200, 30}, {200, 90}, ""));
    UiTemplate::TextChild(*skip, "TxtArrow", {0, 30}, {120, 90}, "->");
    popup.txtUltimateTargetStage.emplace_back(UiTemplate::TextChild(*skip, "TxtTarget", {200, 30}, {200, 90}, ""));
    BuyButton(*skip, "BtnBuyUltimate", {0, -120}, showType, MasterPassActivatePopup::UltimatePackName);
    layout->SetActive(false);
    return layout;
}

// Colors a finished hierarchy, so it has to run after the layouts are built. The searches pass
// true because the layouts are already inactive by then, and a search of active children alone
// would leave them unpainted.
void PaintPopup(platform::GameObject& root, platform::Color panel) {
    using L = UiLayout;
    using P = UiPalette;
    L::Apply(root, {
        L::Fill("", {0, 0}, L::Colored(P::Dim)),
        L::Paint("Panel", L::Colored(panel)),
        L::Paint("Panel/TxtActivate", L::Label(80)),
        L::Paint("Panel/BtnClose", L::Colored(P::Close)),
    });
    // The title is left out because it got its larger size, 80, just above; this pass would set it
    // to 48.
    for (auto* text : root.GetComponentsInChildren<platform::Text>(true))
        if (text->gameObject().name() != "TxtActivate") UiLayout::Apply(text->gameObject(), L::Paint("", L::Label(48)));
    for (auto* buy : root.GetComponentsInChildren<MetricoveButtonIAP>(true))
        UiLayout::Apply(buy->gameObject(), L::Paint("", L::Colored(P::Play)));
}

// The panel, title and close every skin shares; answers the panel.
platform::GameObject* BuildShell(MasterPassActivatePopup& popup, platform::GameObject& root, const char* title) {
    platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {940, 1300});
    popup.txtActivate = UiTemplate::TextChild(*panel, "TxtActivate", {0, 540}, {820, 140}, title);
    popup.btnClose = UiTemplate::KitButtonChild(*panel, "BtnClose", {410, 600}, {110, 110}, "X");
    return panel;
}

void BuildMainPopup(platform::GameObject& root, const char* title, platform::Color color) {
    // The component comes first because BuildShell and BuildLayout write their references into it.
    auto* popup = root.AddComponent<MasterPassActivatePopup>();
    platform::GameObject* panel = BuildShell(*popup, root, title);
    popup->objectContainer1 = BuildLayout(*popup, *panel, "ObjectContainer1", true, false);
    popup->objectContainer2 = BuildLayout(*popup, *panel, "ObjectContainer2", false, false);
    popup->cardAlbumContainer1 = BuildLayout(*popup, *panel, "CardAlbumContainer1", true, true);
    popup->cardAlbumContainer2 = BuildLayout(*popup, *panel, "CardAlbumContainer2", false, true);
    PaintPopup(root, color);
    root.SetActive(false);
}

// A template because container3 and container4 are declared separately in the Halloween and Summer
// classes and not in their base. The base's own card-album containers stay unset in these skins,
// which is why each skin's Init passes its own pair.
template <class Skin>
void BuildSkinPopup(platform::GameObject& root, const char* title, platform::Color color) {
    auto* popup = root.AddComponent<Skin>();
    platform::GameObject* panel = BuildShell(*popup, root, title);
    popup->objectContainer1 = BuildLayout(*popup, *panel, "ObjectContainer1", true, false);
    popup->objectContainer2 = BuildLayout(*popup, *panel, "ObjectContainer2", false, false);
    popup->container3 = BuildLayout(*popup, *panel, "Container3", true, true);
    popup->container4 = BuildLayout(*popup, *panel, "Container4", false, true);
    PaintPopup(root, color);
    root.SetActive(false);
}

// Accepts null, so ShowLayout can be given containers that a template does not have.
void SetActive(platform::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void MasterPassActivatePopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        BuildMainPopup(root, "Activate the pass", UiPalette::Backdrop);
    });
    // Festive uses the same class and layouts as the default skin and differs in its color; the
    // two skins below need their own subclasses.
    UiTemplate::RegisterOnce(FestiveTemplateName, [](platform::GameObject& root) {
        BuildMainPopup(root, "Activate the pass", UiPalette::Heart);
    });
    UiTemplate::RegisterOnce(HalloweenTemplateName, [](platform::GameObject& root) {
        BuildSkinPopup<HalloweenPassActivatePopup>(root, "Activate the pass", UiPalette::PlayHard);
    });
    UiTemplate::RegisterOnce(SummerTemplateName, [](platform::GameObject& root) {
        BuildSkinPopup<SummerPassActivatePopup>(root, "Activate the pass", UiPalette::Primary);
    });
}

// Constructor and destructor are defined here, where LocalizedText is a complete type. The header
// forward-declares it, and the unique_ptr members need the full type to delete it.
MasterPassActivatePopup::MasterPassActivatePopup() = default;
MasterPassActivatePopup::~MasterPassActivatePopup() = default;

void MasterPassActivatePopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &MasterPassActivatePopup::OnClickClose);
    // Invoke finds the method by this name, so the registration must be in place before the first
    // buy click schedules it.
    RegisterInvokable(SetPlacementMethod, [this] { SetPlacement(); });
    for (MetricoveButtonIAP* buy : AllIAPButtons()) {
        platform::Button* button = buy->btn_Buy.Get();
        // A companion without a button reference falls back to the button on its own object; one
        // that has neither is skipped.
        if (!button) button = buy->GetComponent<platform::Button>();
        if (!button) continue;
        button->onClick.AddListener(this, &MasterPassActivatePopup::OnBuyButtonClicked);
        // Remembered so that OnDestroy removes the listener from exactly the buttons that got it,
        // even if the children have changed since.
        hookedBuys_.emplace_back(button);
    }
    titleLocalized_ = TMPLocalizeUtils::BindParamTerm(txtActivate.Get(), TitleTerm);
    // One result is pushed for every entry, so that skipLocalized_ keeps the same indexes as
    // txtUltimateSkipToStage. Skipping an entry here would send later stage numbers to the wrong
    // text.
    for (const auto& text : txtUltimateSkipToStage)
        skipLocalized_.push_back(TMPLocalizeUtils::BindParamTerm(text.Get(), SkipToStageTerm));
}

void MasterPassActivatePopup::OnDestroy() {
    hookClose_.Unbind();
    for (const auto& ref : hookedBuys_)
        if (platform::Button* button = ref.Get()) button->onClick.RemoveListener(this, &MasterPassActivatePopup::OnBuyButtonClicked);
    hookedBuys_.clear();
}

std::vector<MetricoveButtonIAP*> MasterPassActivatePopup::AllIAPButtons() const {
    return gameObject().GetComponentsInChildren<MetricoveButtonIAP>(true);
}

platform::LocalizedText* MasterPassActivatePopup::SkipToStageText(size_t index) const {
    // Answers null for an index past the end, which before Awake means any index.
    return index < skipLocalized_.size() ? skipLocalized_[index].get() : nullptr;
}

void MasterPassActivatePopup::SetPlacement() {
    for (MetricoveButtonIAP* buy : AllIAPButtons()) buy->SetPlacementTypeHolder(placement);
}

void MasterPassActivatePopup::Init(IAPPlacement p) {
    InitWith(p, cardAlbumContainer1.Get(), cardAlbumContainer2.Get());
}

void HalloweenPassActivatePopup::Init(IAPPlacement p) { InitWith(p, container3.Get(), container4.Get()); }

void SummerPassActivatePopup::Init(IAPPlacement p) { InitWith(p, container3.Get(), container4.Get()); }

void MasterPassActivatePopup::InitWith(IAPPlacement p, platform::GameObject* ultimateCardAlbum,
                                       platform::GameObject* premiumCardAlbum) {
    // The placement reaches the buttons before the record is looked up, so they hold it even when
    // there is no record. In that case the method ends below with the layouts untouched and no
    // show event sent.
    placement = p;
    SetPlacement();
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    if (!payload) return;
    BindProducts(payload);
    const bool ultimate = MasterPassService::IsUltimatePassAvailable(payload);
    // The card-album layouts only when the template has both.
    const bool cardAlbum = ultimateCardAlbum && premiumCardAlbum &&
                           MasterPassConfigManagement::ResolveStageZeroPurchaseRewards(payload).UsesCardAlbumRewards;
    ShowLayout(objectContainer1.Get(), objectContainer2.Get(), ultimateCardAlbum, premiumCardAlbum, ultimate,
               cardAlbum);
    RefreshUltimateSkipTexts(payload);
    // Written before the show events are pushed, so the shared analytics data already carries this
    // opening's placement when they go out.
    Metricove::Data().IAPPlacement = placement;
    // The ultimate layouts contain both buy buttons, so both packs are reported as shown, as
    // multiple_pack. A premium-only layout reports its single offer as pack.
    if (ultimate) {
        Metricove::PushEventIAPShow(IAPShowType::multiple_pack, UltimatePackName);
        Metricove::PushEventIAPShow(IAPShowType::multiple_pack, PremiumPackName);
    } else {
        Metricove::PushEventIAPShow(IAPShowType::pack, PremiumPackName);
    }
}

void MasterPassActivatePopup::ShowLayout(platform::GameObject* ultimateNormal, platform::GameObject* premiumNormal,
                                         platform::GameObject* ultimateCardAlbum,
                                         platform::GameObject* premiumCardAlbum, bool ultimate, bool cardAlbum) {
    // The two flags select one of four containers. With ultimate true and cardAlbum false, the
    // first call activates and the other three deactivate, which also clears the layout left from
    // an earlier opening.
    SetActive(ultimateNormal, ultimate && !cardAlbum);
    SetActive(premiumNormal, !ultimate && !cardAlbum);
    SetActive(ultimateCardAlbum, cardAlbum && ultimate);
    SetActive(premiumCardAlbum, cardAlbum && !ultimate);
}

void MasterPassActivatePopup::BindProducts(const MasterPassPayload* payload) {
    const MasterPassConfigManagement* management = MasterPassConfigManagement::Instance();
    const MasterPassConfigManagement::Data* data = nullptr;
    // Without a config entry for the record the buttons keep the products they have.
    if (!management || !management->TryGetData(payload, data)) return;
    for (MetricoveButtonIAP* buy : AllIAPButtons()) {
        platform::ProductButton* product = buy->GetComponent<platform::ProductButton>();
        if (!product) continue;
        const std::string& id =
            buy->PackName() == UltimatePackName ? data->ultimatePassIAP : data->premiumPassIAP;
        // A button that already has the right product is left alone, which spares it the
        // off-and-on cycle below.
        if (product->productId == id) continue;
        // Off and on again so the button takes the store's answers for its new product.
        const bool wasEnabled = product->enabled();
        product->SetEnabled(false);
        product->productId = id;
        // Puts back the earlier state instead of plain true, so a button that was disabled stays
        // disabled.
        product->SetEnabled(wasEnabled);
    }
}

void MasterPassActivatePopup::RefreshUltimateSkipTexts(const MasterPassPayload* payload) {
    if (!payload) return;
    // Shows the stage after the one the tokens have reached: if they convert to stage 4, the text
    // reads 5. The target is shown just as the service returns it.
    const std::string from = std::to_string(MasterPassService::ConvertToStage(payload, payload->tokens) + 1);
    const std::string target = std::to_string(MasterPassService::GetUltimateSkipTargetStage(payload));
    for (size_t i = 0; i < txtUltimateSkipToStage.size(); ++i)
        if (txtUltimateSkipToStage[i]) TMPLocalizeUtils::SetParamLocalize(SkipToStageText(i), target);
    for (const auto& text : txtUltimateFromStage)
        if (text) text->SetText(from);
    for (const auto& text : txtUltimateTargetStage)
        if (text) text->SetText(target);
}

void MasterPassActivatePopup::OnBuyButtonClicked() {
    // The proceed action is recorded for home-popup openings alone; a missing record or missing
    // feature data skips the recording, and the placement is still held again below.
    if (placement == IAPPlacement::home_popup) {
        if (const MasterPassPayload* payload = MasterPassService::FindPayload()) {
            if (FeatureData* data =
                    Metricove::Data().GetFeatureData(MasterPassService::GetMetricoveFeatureType(payload)))
                data->SetFirstAction(FeatureAction::proceed);
        }
    }
    // The buttons forget the held placement at the click; they hold it again a second later.
    Invoke(SetPlacementMethod, ReholdPlacementDelay);
}

void MasterPassActivatePopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // The title is bound in Awake and can be null, as a template may have no title. The pass name
    // is filled in at every showing, so it follows the current pass.
    if (titleLocalized_) MasterPassService::LocalizePass(titleLocalized_.get());
}

void MasterPassActivatePopup::OnClickClose() { Hide(); }
