// The two board popups' templates, on the portrait reference (1080 x 1920): a dimmed screen with
// the safe area holding the panel; the header with the title, the info button (and the close
// button on the event's board), the timer and the milestone bar with its gift; the scroll view of
// the rows with its soft-edged mask; the failure text; the sticky row and its two effects; at the
// bottom the purchase banner (event's board, placed by the purchase feature) or the Claim button
// (final board). The row copied for each entry waits under an inactive holder, outside the list
// the popup empties at creation.
#include <string>

#include "ads/FitPositionWithAds.h"
#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"
#include "events/nightmare/ui/NightmareLeaderboardRow.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;
using P = UiPalette;

constexpr float kPanelWidth = 960.f;
constexpr float kPanelHeight = 1640.f;
constexpr float kListWidth = 900.f;
constexpr float kListHeight = 820.f;
constexpr float kListY = 20.f;
constexpr float kRowHeight = 126.f;
constexpr float kRowSpacing = 10.f;
constexpr float kBannerY = -660.f;

RectTransform* Rect(GameObject& object) { return UiTemplate::RectOf(object); }

void FillParent(GameObject& object) {
    if (RectTransform* rect = Rect(object)) {
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        rect->SetAnchoredPosition({0, 0});
    }
}

platform::Image* Picture(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                         platform::Color color) {
    auto* image = UiTemplate::Child(parent, name, position, size)->AddComponent<platform::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

// The localized text of a term, or the plain words when the table has none.
std::string Term(const char* term, const char* words) {
    const std::string text = TMPLocalizeUtils::GetLocalizedString(term);
    return text.empty() || text == term ? std::string(words) : text;
}

// The milestone bar: a slider with its counter on it and the next milestone's gift at its end.
void BuildProgress(NightmareLeaderboardPopupBase& popup, GameObject& panel) {
    GameObject* bar = UiTemplate::Child(panel, "SliderProgress", {-60, 560}, {640, 48});
    bar->AddComponent<platform::Image>()->SetColor(P::Bar);
    auto* slider = bar->AddComponent<platform::Slider>();
    GameObject* fill = UiTemplate::Child(*bar, "Fill");
    FillParent(*fill);
    fill->AddComponent<platform::Image>()->SetColor(P::Play);
    slider->SetFillRect(Rect(*fill));
    slider->SetInteractable(false);
    popup.sliderProgress = slider;
    popup.txtProgress = UiTemplate::TextChild(*bar, "TxtProgress", {0, 0}, {640, 48}, "");
    popup.txtProgress->SetRaycastTarget(false);

    KitButton* gift = UiTemplate::KitButtonChild(panel, "BtnMilestoneGift", {330, 560}, {120, 120}, "");
    popup.btnMilestoneGift = gift;
    popup.imgMilestoneGift = Picture(gift->gameObject(), "ImgMilestoneGift", {0, 0}, {100, 100}, P::Coin);
}

// The scroll view: a viewport with a rectangular mask and the rows' content laid out top down.
void BuildList(NightmareLeaderboardPopupBase& popup, GameObject& panel) {
    GameObject* scroll = UiTemplate::Child(panel, "ScrollRows", {0, kListY}, {kListWidth, kListHeight});
    auto* scrollRect = scroll->AddComponent<platform::ScrollRect>();
    scrollRect->SetHorizontal(false);
    scrollRect->SetVertical(true);
    scrollRect->SetMovementType(platform::ScrollRect::MovementType::Clamped);
    GameObject* view = UiTemplate::Child(*scroll, "Viewport");
    FillParent(*view);
    view->AddComponent<platform::Image>()->SetColor({0, 0, 0, 0.15f});
    popup.scrollMask = view->AddComponent<platform::RectMask2D>();
    GameObject* content = UiTemplate::Child(*view, "Content");
    RectTransform* contentRect = Rect(*content);
    contentRect->SetAnchors({0, 1}, {1, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetSizeDelta({0, kListHeight});
    contentRect->SetAnchoredPosition({0, 0});
    auto* layout = content->AddComponent<platform::VerticalLayoutGroup>();
    layout->SetSpacing(kRowSpacing);
    layout->SetChildControlWidth(true);
    layout->SetChildControlHeight(true);
    layout->SetChildForceExpandWidth(true);
    layout->SetChildForceExpandHeight(false);
    auto* fitter = content->AddComponent<platform::ContentSizeFitter>();
    fitter->SetVerticalFit(platform::ContentSizeFitter::FitMode::PreferredSize);
    scrollRect->SetViewport(Rect(*view));
    scrollRect->SetContent(contentRect);
    popup.rowContainer = &content->transform();

    // The row copied per entry, kept out of the list (which creation empties).
    GameObject* holder = UiTemplate::Child(popup.gameObject(), "Templates");
    popup.rowTemplate = NightmareLeaderboardRow::BuildTemplateRow(*holder, "Row");
    if (popup.rowTemplate) Rect(popup.rowTemplate->gameObject())->SetSizeDelta({kListWidth, kRowHeight});
    holder->SetActive(false);

    // The sticky row, moved over the list at creation, with the effects it takes over.
    popup.myRow = NightmareLeaderboardRow::BuildTemplateRow(panel, "MyRow");
    if (popup.myRow) Rect(popup.myRow->gameObject())->SetSizeDelta({kListWidth, kRowHeight});
    popup.rankUpFx = Rect(*UiTemplate::Child(panel, "RankUpFx", {0, 0}, {kListWidth, kRowHeight}));
    Picture(popup.rankUpFx->gameObject(), "Glow", {0, 0}, {kListWidth + 40, kRowHeight + 30}, {1, 0.9f, 0.4f, 0.5f});
    popup.rankFinishFx = Rect(*UiTemplate::Child(panel, "RankFinishFx", {0, 0}, {kListWidth, kRowHeight}));
    Picture(popup.rankFinishFx->gameObject(), "Burst", {0, 0}, {kListWidth + 80, kRowHeight + 60}, {1, 1, 1, 0.6f});

    popup.txtLoadFail = UiTemplate::TextChild(panel, "TxtLoadFail", {0, kListY}, {kListWidth, 120},
                                              NightmareLeaderboardPopupBase::LoadFailText);
    popup.txtLoadFail->gameObject().SetActive(false);
}

// What both popups share; answers the panel the variant adds its buttons to.
GameObject& BuildBoard(NightmareLeaderboardPopupBase& popup, GameObject& root) {
    root.AddComponent<platform::CanvasGroup>();
    UiLayout::Apply(root, UiLayout::Fill("", {0, 0}, UiLayout::Colored(P::Dim)));
    GameObject* safeArea = UiTemplate::Child(root, "SafeArea");
    FillParent(*safeArea);
    GameObject* panel = UiTemplate::Child(*safeArea, "Panel", {0, 0}, {kPanelWidth, kPanelHeight});
    panel->AddComponent<platform::Image>()->SetColor(P::Panel);

    UiTemplate::TextChild(*panel, "TxtTitle", {0, 740}, {600, 90}, NightmareLeaderboardPopupBase::TitleText)
        ->SetRaycastTarget(false);
    popup.btnInfo = UiTemplate::KitButtonChild(*panel, "BtnInfo", {-400, 740}, {90, 90}, "i");
    popup.txtTimer = UiTemplate::TextChild(*panel, "TxtTimer", {0, 660}, {500, 60}, "");
    popup.txtTimer->SetRaycastTarget(false);
    BuildProgress(popup, *panel);
    BuildList(popup, *panel);
    return *panel;
}

void BuildEventBoard(GameObject& root) {
    auto* popup = root.AddComponent<NightmareLeaderboardPopup>();
    GameObject& panel = BuildBoard(*popup, root);
    popup->btnClose = UiTemplate::KitButtonChild(panel, "BtnClose", {400, 740}, {90, 90}, "X");

    GameObject* area = UiTemplate::Child(panel, "BannerArea", {0, kBannerY}, {kPanelWidth, 260});
    const auto& hooks = NightmareLeaderboardPopup::IapBanner();
    if (hooks.build) hooks.build(*popup, *area);
    if (GameObject* banner = hooks.bannerObject ? hooks.bannerObject(*popup) : nullptr) {
        // Lifted above an advertising banner at the screen's bottom when one shows.
        auto* fit = banner->AddComponent<FitPositionWithAds>();
        fit->positionYWithNoAds = 0;
        fit->positionYWithAds = 150;
        banner->SetActive(false);
    }
    root.SetActive(false);
}

void BuildFinalBoard(GameObject& root) {
    auto* popup = root.AddComponent<NightmareLeaderboardFinishPopup>();
    GameObject& panel = BuildBoard(*popup, root);
    popup->btnClaim =
        UiTemplate::KitButtonChild(panel, "BtnClaim", {0, kBannerY}, {420, 130}, Term("CLAIM", "Claim"));
    root.SetActive(false);
}

}  // namespace

void NightmareLeaderboardPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(NightmareLeaderboardPopup::TemplateName, BuildEventBoard);
    UiTemplate::RegisterOnce(NightmareLeaderboardFinishPopup::TemplateName, BuildFinalBoard);
}
