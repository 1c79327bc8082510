#include "events/cards/ui/CardAlbumTemplates.h"

#include <string>
#include <tuple>

#include "events/cards/CardAlbumStepSO.h"
#include "events/cards/CardConfig.h"
#include "events/cards/ui/BadgeInforPopupPreview.h"
#include "events/cards/ui/BadgeRotateController.h"
#include "events/cards/ui/CardAlbumItem.h"
#include "events/cards/ui/CardAlbumPopUpManager.h"
#include "events/cards/ui/CardAlbumPopup.h"
#include "events/cards/ui/CardInforPopup.h"
#include "events/cards/ui/CardItem.h"
#include "events/cards/ui/CardPopup.h"
#include "events/cards/ui/CheckShowCardStartPopup.h"
#include "events/cards/ui/HomeCardAlbum.h"
#include "home/flow/HomeFlowSteps.h"
#include "home/widgets/AvatarController.h"
#include "home/widgets/MenuBarButton.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace card_album_templates {
namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;
using L = UiLayout;
using P = UiPalette;

constexpr Vector2 kScreen{1080, 1920};
constexpr Vector2 kCard{200, 280};

void Fill(GameObject& object) {
    if (RectTransform* rect = UiTemplate::RectOf(object)) {
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        rect->SetAnchoredPosition({0, 0});
    }
}

platform::Image* ImageChild(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    return UiTemplate::Child(parent, name, position, size)->AddComponent<platform::Image>();
}

// A bar whose fill the slider stretches to its value.
platform::Slider* SliderChild(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    GameObject* object = UiTemplate::Child(parent, name, position, size);
    object->AddComponent<platform::Image>()->SetColor(P::Bar);
    auto* slider = object->AddComponent<platform::Slider>();
    GameObject* fill = UiTemplate::Child(*object, "Fill");
    Fill(*fill);
    fill->AddComponent<platform::Image>()->SetColor(P::Play);
    slider->SetFillRect(UiTemplate::RectOf(*fill));
    slider->SetInteractable(false);
    return slider;
}

// One card face of the album screens: as the opening screen's card, tappable.
CardItem* BuildCard(GameObject& root) {
    auto* card = root.AddComponent<CardItem>();
    card->image = root.AddComponent<platform::Image>();
    GameObject* face = UiTemplate::Child(root, "Face", {0, 0}, kCard);
    card->activeObj = face;
    card->imgFrameBound = ImageChild(*face, "Frame", {0, 0}, kCard);
    card->imgRibbon = ImageChild(*face, "Ribbon", {0, -110}, {200, 50});
    card->txtName = UiTemplate::TextChild(*face, "TxtName", {0, -110}, {190, 40}, "");
    card->imgNew = UiTemplate::Child(*face, "ImgNew", {70, 120}, {60, 40});
    GameObject* badge = UiTemplate::Child(*face, "ImgNum", {80, 120}, {60, 60});
    card->imgNum = badge->AddComponent<platform::Image>();
    card->txtNum = UiTemplate::TextChild(*badge, "TxtNum", {0, 0}, {60, 60}, "");
    GameObject* stars = UiTemplate::Child(*face, "Stars", {0, 100}, {200, 40});
    GameObject* special = UiTemplate::Child(*face, "StarsSecret", {0, 100}, {200, 40});
    for (int i = 0; i < 6; ++i) {
        const float x = -100.f + 40.f * static_cast<float>(i);
        card->listStars.emplace_back(ImageChild(*stars, "Star" + std::to_string(i), {x, 0}, {36, 36}));
        card->listStarsSpecial.emplace_back(ImageChild(*special, "Star" + std::to_string(i), {x, 0}, {36, 36}));
    }
    GameObject* lock = UiTemplate::Child(root, "Lock", {0, 0}, kCard);
    card->lockImg = lock->AddComponent<platform::Image>();
    card->txtNameDisable = UiTemplate::TextChild(*lock, "TxtNameDisable", {0, -110}, {190, 40}, "");
    card->backImg = ImageChild(root, "Back", {0, 0}, kCard);
    card->backImg->gameObject().SetActive(false);
    card->btnClick = UiTemplate::KitButtonChild(root, "BtnClick", {0, 0}, kCard, "");
    return card;
}

void BuildAlbumItem(GameObject& root) {
    if (RectTransform* rect = UiTemplate::RectOf(root)) rect->SetSizeDelta({300, 380});
    root.AddComponent<platform::Image>()->SetColor(P::Panel);
    auto* item = root.AddComponent<CardAlbumItem>();
    item->cardIconImage = ImageChild(root, "CardIcon", {0, 50}, {220, 220});
    item->panelNameImg = ImageChild(root, "PanelName", {0, -100}, {280, 60});
    item->txtName = UiTemplate::TextChild(root, "TxtName", {0, -100}, {280, 60}, "");
    GameObject* progress = UiTemplate::Child(root, "GroupProgress", {0, -160}, {260, 40});
    item->groupProgress = progress;
    item->slider = SliderChild(*progress, "Slider", {0, 0}, {260, 36});
    item->txtFill = UiTemplate::TextChild(*progress, "TxtFill", {0, 0}, {260, 36}, "");
    item->imgDone = UiTemplate::Child(root, "ImgDone", {0, -160}, {80, 80});
    item->imgDone->AddComponent<platform::Image>()->SetColor(P::Play);
    GameObject* noti = UiTemplate::Child(root, "GroupNotiNew", {120, 170}, {60, 60});
    noti->AddComponent<platform::Image>()->SetColor(P::Badge);
    item->groupNotiNew = noti;
    item->txtValueNoti = UiTemplate::TextChild(*noti, "TxtValueNoti", {0, 0}, {60, 60}, "");
    GameObject* reward = UiTemplate::Child(root, "RewardPick", {-110, 170}, {70, 70});
    item->rewardPick = reward->AddComponent<platform::Image>();
    item->rewardPick->SetColor(P::Coin);
    item->txtRewardPick = UiTemplate::TextChild(*reward, "TxtRewardPick", {0, -45}, {120, 40}, "");
    // Over everything: the whole tile opens the set.
    item->btnOpen = UiTemplate::KitButtonChild(root, "BtnOpen", {0, 0}, {300, 380}, "");
    item->btnOpen->gameObject().GetComponent<platform::Image>()->SetColor({1, 1, 1, 0});
    L::Apply(root, {L::Paint("PanelName", L::Colored(P::Primary)), L::Paint("TxtName", L::Label(34)),
                    L::Paint("GroupProgress/TxtFill", L::Label(28)), L::Paint("GroupNotiNew/TxtValueNoti", L::Label(28)),
                    L::Paint("RewardPick/TxtRewardPick", L::Label(28, P::Dark))});
}

void BuildAlbumPage(GameObject& root) {
    if (RectTransform* rect = UiTemplate::RectOf(root)) rect->SetSizeDelta(kScreen);
    auto* page = root.AddComponent<CardAlbumPopup>();
    page->bgImg = root.AddComponent<platform::Image>();
    page->bgImg->SetColor(P::Backdrop);
    page->frameImg = ImageChild(root, "Frame", {0, 0}, {1000, 1500});
    page->frameImg->SetColor(P::Panel);
    page->ribbonTitleImg = ImageChild(root, "Ribbon", {0, 700}, {800, 140});
    page->ribbonTitleImg->SetColor(P::Primary);
    page->txtTitle = UiTemplate::TextChild(root, "TxtTitle", {0, 700}, {760, 120}, "");
    GameObject* spawn = UiTemplate::Child(root, "RootSpawn", {0, 80}, {760, 1000});
    auto* grid = spawn->AddComponent<platform::GridLayoutGroup>();
    grid->SetCellSize(kCard);
    grid->SetSpacing({40, 40});
    grid->SetConstraint(platform::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    page->rootSpawn = &spawn->transform();
    GameObject* progress = UiTemplate::Child(root, "GroupProgress", {0, -560}, {900, 120});
    page->groupProgress = progress;
    page->slider = SliderChild(*progress, "Slider", {-100, 0}, {600, 50});
    page->txtValueFill = UiTemplate::TextChild(*progress, "TxtValueFill", {-100, 0}, {600, 50}, "");
    page->rewardImg = ImageChild(*progress, "RewardImg", {320, 0}, {100, 100});
    page->txtValueReward = UiTemplate::TextChild(*progress, "TxtValueReward", {320, -60}, {200, 50}, "");
    page->groupClaimed = &UiTemplate::TextChild(root, "GroupClaimed", {0, -560}, {900, 120}, "Claimed")->gameObject();
    page->txtCurrentIndexCardAlbum = UiTemplate::TextChild(root, "TxtCurrentIndex", {0, 600}, {200, 60}, "");
    page->btnToolTipCardInfor = UiTemplate::KitButtonChild(root, "BtnToolTipCardInfor", {-440, 600}, {80, 80}, "?");
    page->btnToolTipRewardInfor = UiTemplate::KitButtonChild(*progress, "BtnToolTipRewardInfor", {420, 40}, {60, 60}, "?");
    page->btnClose = UiTemplate::KitButtonChild(root, "BtnClose", {450, 820}, {110, 110}, "X");
    page->btnClose->gameObject().GetComponent<platform::Image>()->SetColor(P::Close);
    L::Apply(root, {L::Paint("TxtTitle", L::Label(56)), L::Paint("GroupProgress/TxtValueFill", L::Label(32)),
                    L::Paint("GroupProgress/TxtValueReward", L::Label(32, P::Dark)),
                    L::Paint("GroupClaimed", L::Label(48, P::Dark)), L::Paint("TxtCurrentIndex", L::Label(36, P::Dark)),
                    L::Paint("BtnToolTipCardInfor", L::Colored(P::Primary)),
                    L::Paint("BtnToolTipCardInfor/TxtBtnToolTipCardInfor", L::Label(40)),
                    L::Paint("GroupProgress/BtnToolTipRewardInfor", L::Colored(P::Primary)),
                    L::Paint("GroupProgress/BtnToolTipRewardInfor/TxtBtnToolTipRewardInfor", L::Label(36)),
                    L::Paint("BtnClose/TxtBtnClose", L::Label(48))});
}

void BuildPager(GameObject& root) {
    Fill(root);
    root.AddComponent<platform::Image>()->SetColor(P::Dim);
    auto* pager = root.AddComponent<CardAlbumPopUpManager>();
    GameObject* view = UiTemplate::Child(root, "Scroll");
    Fill(*view);
    auto* scroll = view->AddComponent<platform::ScrollRect>();
    GameObject* viewport = UiTemplate::Child(*view, "Viewport");
    Fill(*viewport);
    GameObject* panels = UiTemplate::Child(*viewport, "Panels");
    RectTransform* panelsRect = UiTemplate::RectOf(*panels);
    panelsRect->SetAnchors({0, 0}, {0, 1});
    panelsRect->SetPivot({0, 0.5f});
    panelsRect->SetSizeDelta({0, 0});
    scroll->SetViewport(UiTemplate::RectOf(*viewport));
    scroll->SetContent(panelsRect);
    scroll->SetVertical(false);
    auto* snap = view->AddComponent<platform::ScrollSnap>();
    snap->SetUseInfiniteScrolling(true);
    snap->SetPanelSize(kScreen);
    pager->scrollSnap = snap;
    pager->container = panelsRect;
    pager->pagnitionTxt = UiTemplate::TextChild(root, "PagnitionTxt", {0, -820}, {300, 80}, "");
    pager->prevBtn = UiTemplate::KitButtonChild(root, "PrevBtn", {-460, 0}, {110, 160}, "<");
    pager->nextBtn = UiTemplate::KitButtonChild(root, "NextBtn", {460, 0}, {110, 160}, ">");
    L::Apply(root, {L::Paint("PagnitionTxt", L::Label(44)), L::Paint("PrevBtn", L::Colored(P::Primary)),
                    L::Paint("PrevBtn/TxtPrevBtn", L::Label(64)), L::Paint("NextBtn", L::Colored(P::Primary)),
                    L::Paint("NextBtn/TxtNextBtn", L::Label(64))});
}

void BuildCardPopup(GameObject& root) {
    Fill(root);
    root.AddComponent<platform::Image>()->SetColor(P::Dim);
    auto* popup = root.AddComponent<CardPopup>();
    GameObject* active = UiTemplate::Child(root, "GroupActive", {0, 0}, {600, 900});
    popup->groupActive = active;
    popup->cardLockImg = ImageChild(root, "CardLockImg", {0, 0}, {400, 560});
    popup->cardLockImg->SetColor(P::Lock);
    popup->txtDescription = &UiTemplate::TextChild(root, "TxtDescription", {0, -450}, {900, 120},
                                                   "Open card packs to find this card")->gameObject();
    popup->txtDescriptionSpecial = &UiTemplate::TextChild(root, "TxtDescriptionSpecial", {0, -450}, {900, 120},
                                                          "Secret cards come from gold and rainbow packs")->gameObject();
    GameObject* shown = UiTemplate::Child(root, "CardItem", {0, 80}, kCard);
    popup->cardItem = BuildCard(*shown);
    popup->cardItem->transform().SetLocalScale({2, 2, 2});
    GameObject* flying = UiTemplate::Child(root, "TransitionCardItem", {0, 80}, kCard);
    popup->transitionCardItem = BuildCard(*flying);
    flying->SetActive(false);
    popup->btnClose = UiTemplate::KitButtonChild(root, "BtnClose", {0, -700}, {300, 110}, "Close");
}

void BuildInforSeason(GameObject& root, const std::string& name, CardInforPopupSeasonData& season) {
    GameObject* group = UiTemplate::Child(root, name, {0, 0}, {900, 1200});
    for (auto [field, avatarField, level, player, label, x] :
         {std::tuple{&season.animator, &season.avatarControllerNormal, &season.levelTxtNormal,
                     &season.playerNameTxtNormal, "Normal", -0.f},
          std::tuple{&season.animatorGrand, &season.avatarControllerGrand, &season.levelTxtGrand,
                     &season.playerNameTxtGrand, "Grand", 0.f}}) {
        GameObject* clip = UiTemplate::Child(*group, std::string("Animator") + label, {x, 0}, {900, 1200});
        field->object = clip;
        field->seconds = 1.f;
        GameObject* avatar = UiTemplate::Child(*clip, "Avatar", {0, 150}, {300, 300});
        *avatarField = avatar->AddComponent<AvatarController>();
        *level = UiTemplate::TextChild(*clip, "LevelTxt", {0, -60}, {400, 70}, "");
        *player = UiTemplate::TextChild(*clip, "PlayerNameTxt", {0, -140}, {600, 70}, "");
        clip->SetActive(false);
    }
}

void BuildInforPopup(GameObject& root) {
    Fill(root);
    root.AddComponent<platform::Image>()->SetColor(P::Dim);
    auto* popup = root.AddComponent<CardInforPopup>();
    BuildInforSeason(root, "Season1", popup->season1);
    BuildInforSeason(root, "Season2", popup->season2);
    popup->btnClose = UiTemplate::KitButtonChild(root, "BtnClose", {0, -700}, {300, 110}, "Close");
}

void BuildPreviewSeason(GameObject& root, const std::string& name, BadgeInforPopupPreviewSeason& season) {
    GameObject* group = UiTemplate::Child(root, name, {0, 0}, {900, 1400});
    season.titleNormal = &UiTemplate::TextChild(*group, "TitleNormal", {0, 600}, {800, 100}, "Album badge")->gameObject();
    season.titleGrand = &UiTemplate::TextChild(*group, "TitleGrand", {0, 600}, {800, 100}, "Grand album badge")->gameObject();
    season.txtDemoCompleteNormal = &UiTemplate::TextChild(*group, "TxtDemoCompleteNormal", {0, -450}, {800, 120},
                                                          "Complete the album to wear this badge")->gameObject();
    season.txtDemoCompleteSpecial = &UiTemplate::TextChild(*group, "TxtDemoCompleteSpecial", {0, -450}, {800, 120},
                                                           "Complete the album again to wear this badge")->gameObject();
    season.HideAll();
}

void BuildBadgePreview(GameObject& root) {
    Fill(root);
    root.AddComponent<platform::Image>()->SetColor(P::Dim);
    auto* popup = root.AddComponent<BadgeInforPopupPreview>();
    GameObject* holder = UiTemplate::Child(root, "BadgeRotate", {0, 250}, {400, 400});
    popup->badgeRotateController = holder->AddComponent<BadgeRotateController>();
    popup->badgeHolder = UiTemplate::RectOf(*UiTemplate::Child(root, "BadgeHolder", {0, -100}, {120, 120}));
    GameObject* avatar = UiTemplate::Child(root, "Avatar", {-200, -100}, {240, 240});
    popup->avatarController = avatar->AddComponent<AvatarController>();
    popup->avatarController->badgeHolder = &popup->badgeHolder->transform();
    popup->userNameTxt = UiTemplate::TextChild(root, "UserNameTxt", {150, -60}, {500, 70}, "");
    popup->levelTxt = UiTemplate::TextChild(root, "LevelTxt", {150, -140}, {500, 70}, "");
    BuildPreviewSeason(root, "Season1", popup->season1);
    BuildPreviewSeason(root, "Season2", popup->season2);
    popup->continueBtn = UiTemplate::KitButtonChild(root, "ContinueBtn", {0, -700}, {300, 110}, "Continue");
}

}  // namespace

void RegisterAll() {
    UiTemplate::RegisterOnce(CardAlbumPopup::CardItemTemplateName, [](GameObject& root) {
        if (RectTransform* rect = UiTemplate::RectOf(root)) rect->SetSizeDelta(kCard);
        BuildCard(root);
    });
    UiTemplate::RegisterOnce(AlbumItemTemplate, &BuildAlbumItem);
    UiTemplate::RegisterOnce(CardAlbumPopup::TemplateName, &BuildAlbumPage);
    UiTemplate::RegisterOnce(CardAlbumPopUpManager::TemplateName, &BuildPager);
    UiTemplate::RegisterOnce(CardPopup::TemplateName, &BuildCardPopup);
    UiTemplate::RegisterOnce(CardInforPopup::TemplateName, &BuildInforPopup);
    UiTemplate::RegisterOnce(BadgeInforPopupPreview::TemplateName, &BuildBadgePreview);
}

void BuildCardTab(GameObject& homeRoot, MenuBarManager& bar) {
    // The page: over the home widgets and under the bar, inactive until its tab shows it.
    GameObject* pageObject = UiTemplate::Child(homeRoot, "CardPage");
    Fill(*pageObject);
    pageObject->AddComponent<platform::Image>()->SetColor(P::Backdrop);
    pageObject->SetActive(false);
    auto* page = pageObject->AddComponent<HomeCardAlbum>();
    page->txtStarChest = UiTemplate::TextChild(*pageObject, "TxtStarChest", {300, 780}, {200, 80}, "0");
    page->btnStarChest = UiTemplate::KitButtonChild(*pageObject, "BtnStarChest", {440, 780}, {120, 100}, "Stars");
    page->btnCardInfor = UiTemplate::KitButtonChild(*pageObject, "BtnCardInfor", {-440, 780}, {120, 100}, "Info");
    for (auto [field, name, type, label] :
         {std::tuple{&page->badgeNormal, "BadgeNormal", BadgeType::CANormal, "Badge"},
          std::tuple{&page->badgeGrand, "BadgeGrand", BadgeType::CAGrand, "Grand badge"}}) {
        KitButton* badge = UiTemplate::KitButtonChild(*pageObject, name, {-200, 780}, {200, 100}, label);
        auto* preview = badge->gameObject().AddComponent<BadgeInforPreviewButton>();
        preview->badgeType = type;
        preview->btn = badge;
        *field = &badge->gameObject();
    }
    L::Apply(*pageObject, {L::Paint("TxtStarChest", L::Label(44)), L::Paint("BtnStarChest", L::Colored(P::Coin)),
                           L::Paint("BtnStarChest/TxtBtnStarChest", L::Label(32, P::Dark)),
                           L::Paint("BtnCardInfor", L::Colored(P::Primary)),
                           L::Paint("BtnCardInfor/TxtBtnCardInfor", L::Label(32)),
                           L::Paint("BadgeNormal", L::Colored(P::Primary)),
                           L::Paint("BadgeNormal/TxtBadgeNormal", L::Label(32)),
                           L::Paint("BadgeGrand", L::Colored(P::Primary)),
                           L::Paint("BadgeGrand/TxtBadgeGrand", L::Label(32))});
    page->sliderFillCardAchieve = SliderChild(*pageObject, "SliderFillCardAchieve", {0, 650}, {800, 50});
    page->txtCountCardAchieve = UiTemplate::TextChild(*pageObject, "TxtCountCardAchieve", {0, 650}, {800, 50}, "");
    GameObject* spawn = UiTemplate::Child(*pageObject, "RootSpawnCardAlbum", {0, 0}, {1000, 1100});
    auto* grid = spawn->AddComponent<platform::GridLayoutGroup>();
    grid->SetCellSize({300, 380});
    grid->SetSpacing({30, 30});
    grid->SetConstraint(platform::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    page->rootSpawnCardAlbum = &spawn->transform();
    bar.rectCard = UiTemplate::RectOf(*pageObject);

    // The tab, right of Home, with the album icon's lock look.
    platform::Button* button = UiTemplate::ButtonChild(bar.gameObject(), "BtnCard", {360, 0}, {300, 150});
    button->gameObject().GetComponent<platform::Image>()->SetColor(P::Secondary);
    auto* caption = UiTemplate::TextChild(button->gameObject(), "Txt", {0, -30}, {300, 90}, "Cards");
    caption->SetRaycastTarget(false);
    GameObject* icon = UiTemplate::Child(button->gameObject(), "IconCard", {0, 30}, {70, 70});
    auto* iconImage = icon->AddComponent<platform::Image>();
    iconImage->SetRaycastTarget(false);
    auto* lockLook = button->gameObject().AddComponent<CheckShowCardStartPopup>();
    lockLook->iconCard = iconImage;
    bar.buttonCard = button->gameObject().AddComponent<MenuBarButton>();
    bar.cardAlbumStepSO = HomeFlowSteps::Get(CardAlbumStepSO::StepName);
    L::Apply(bar.gameObject(), {L::Paint("BtnCard/Txt", L::Label(40))});
}

}  // namespace card_album_templates
