/*
 * Builds the card album's UI in code: object trees are put together from UiTemplate children, and
 * the components on them get pointers to the parts they drive. RegisterAll ties the card, the
 * album tile and the popups to template names, each with a builder that receives the root object.
 * BuildCardTab instead works directly on the home screen and the menu bar, creating the album
 * page, its tab and the tutorial layers and linking them to one another. In the builders here,
 * children come first, field wiring goes along with them, and the L::Apply calls that style
 * objects by path come after the objects they name. Sibling order matters throughout, because a
 * later child draws over an earlier one.
 */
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
#include "events/cards/ui/HomeCardTutorial.h"
#include "home/flow/HomeFlowSteps.h"
#include "home/widgets/AvatarController.h"
#include "home/widgets/MenuBarButton.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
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
#include "ui_kit/rewards/RewardsGroupPanel.h"

namespace card_album_templates {
namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;
using L = UiLayout;
using P = UiPalette;

// The pager's snap panels and the root of an album page both take this size, so that one page
// fills exactly one panel. Change them together.
constexpr Vector2 kScreen{1080, 1920};
// The natural card size. It is the size of a card's layers, the cell size of the album page's grid
// and the base that CardPopup scales up.
constexpr Vector2 kCard{200, 280};
// The Card tab's page: the grid's own space above the bar, and the tutorial's layers (the cover
// under the highlighted tab at 90, the hand over it).
constexpr int kGridBottomPadding = 40;
constexpr int kTutorialOverlaySortingOrder = 89;
constexpr int kTutorialHandSortingOrder = 91;
constexpr Vector2 kHandOffset{0, 140};

// Stretches the object over its parent: the anchors go to the parent's corners, and a zero size
// delta then means no difference from the parent's size, so the rect follows the parent when it is
// resized. An object without a RectTransform is left as it is.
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
    // The fill is a child of the bar, so it draws over the bar's own colour. It has to exist
    // before SetFillRect can hand its rect to the slider.
    GameObject* fill = UiTemplate::Child(*object, "Fill");
    Fill(*fill);
    fill->AddComponent<platform::Image>()->SetColor(P::Play);
    slider->SetFillRect(UiTemplate::RectOf(*fill));
    // The slider only displays progress. Not being interactable, it can't be dragged to another
    // value by the player.
    slider->SetInteractable(false);
    return slider;
}

// One card face of the album screens: as the opening screen's card, tappable.
CardItem* BuildCard(GameObject& root) {
    // The caller sets the size of root; only the children are sized here. The layers are made from
    // back to front: face, lock, card back and then the button that takes the tap.
    auto* card = root.AddComponent<CardItem>();
    card->image = root.AddComponent<platform::Image>();
    GameObject* face = UiTemplate::Child(root, "Face", {0, 0}, kCard);
    // Frame, ribbon, name, badges and stars all hang under the face, so switching this one object
    // shows or hides them together.
    card->activeObj = face;
    card->imgFrameBound = ImageChild(*face, "Frame", {0, 0}, kCard);
    card->imgRibbon = ImageChild(*face, "Ribbon", {0, -110}, {200, 50});
    card->txtName = UiTemplate::TextChild(*face, "TxtName", {0, -110}, {190, 40}, "");
    card->imgNew = UiTemplate::Child(*face, "ImgNew", {70, 120}, {60, 40});
    GameObject* badge = UiTemplate::Child(*face, "ImgNum", {80, 120}, {60, 60});
    card->imgNum = badge->AddComponent<platform::Image>();
    card->txtNum = UiTemplate::TextChild(*badge, "TxtNum", {0, 0}, {60, 60}, "");
    // Both star rows have the same position and size, and the loop below gives them equal offsets,
    // so star i of one list lies exactly over star i of the other.
    GameObject* stars = UiTemplate::Child(*face, "Stars", {0, 100}, {200, 40});
    GameObject* special = UiTemplate::Child(*face, "StarsSecret", {0, 100}, {200, 40});
    for (int i = 0; i < 6; ++i) {
        // Six stars in steps of 40 run from -100 for i = 0 to -100 + 40 * 5 = 100 for i = 5, which
        // centres the row on the card. Another star count needs another start value to stay
        // centred.
        const float x = -100.f + 40.f * static_cast<float>(i);
        card->listStars.emplace_back(ImageChild(*stars, "Star" + std::to_string(i), {x, 0}, {36, 36}));
        card->listStarsSpecial.emplace_back(ImageChild(*special, "Star" + std::to_string(i), {x, 0}, {36, 36}));
    }
    // The lock is a sibling of the face and not its child, so it can stay visible while the face
    // is hidden. It therefore carries its own name text, at the same spot as the face's.
    GameObject* lock = UiTemplate::Child(root, "Lock", {0, 0}, kCard);
    card->lockImg = lock->AddComponent<platform::Image>();
    card->txtNameDisable = UiTemplate::TextChild(*lock, "TxtNameDisable", {0, -110}, {190, 40}, "");
    card->backImg = ImageChild(root, "Back", {0, 0}, kCard);
    // The back is as large as the card and lies over the face and the lock, so it would cover both
    // if it started active.
    card->backImg->gameObject().SetActive(false);
    card->btnClick = UiTemplate::KitButtonChild(root, "BtnClick", {0, 0}, kCard, "");
    return card;
}

void BuildAlbumItem(GameObject& root) {
    // The tile is 300 by 380, the cell size of the grid that BuildCardTab makes, and BtnOpen
    // repeats it so that the whole tile reacts to a tap. The three places have to change together.
    if (RectTransform* rect = UiTemplate::RectOf(root)) rect->SetSizeDelta({300, 380});
    root.AddComponent<platform::Image>()->SetColor(P::Panel);
    auto* item = root.AddComponent<CardAlbumItem>();
    item->cardIconImage = ImageChild(root, "CardIcon", {0, 50}, {220, 220});
    item->panelNameImg = ImageChild(root, "PanelName", {0, -100}, {280, 60});
    item->txtName = UiTemplate::TextChild(root, "TxtName", {0, -100}, {280, 60}, "");
    // The slider and its count text share a parent so they can be hidden as one. ImgDone is placed
    // at the same height, -160, outside this group, so it doesn't disappear with the progress.
    GameObject* progress = UiTemplate::Child(root, "GroupProgress", {0, -160}, {260, 40});
    item->groupProgress = progress;
    item->slider = SliderChild(*progress, "Slider", {0, 0}, {260, 36});
    // Made after the slider and with the same rect, so the count is drawn over the bar.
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
    // Zero alpha keeps the image as the button's touch area while the tile beneath stays visible.
    item->btnOpen->gameObject().GetComponent<platform::Image>()->SetColor({1, 1, 1, 0});
    // Paint paths are child names joined from root downwards, so the children must already exist,
    // and renaming or moving one means changing its path here too.
    L::Apply(root, {L::Paint("PanelName", L::Colored(P::Primary)), L::Paint("TxtName", L::Label(34)),
                    L::Paint("GroupProgress/TxtFill", L::Label(28)), L::Paint("GroupNotiNew/TxtValueNoti", L::Label(28)),
                    L::Paint("RewardPick/TxtRewardPick", L::Label(28, P::Dark))});
}

void BuildAlbumPage(GameObject& root) {
    // The root gets a fixed size instead of being stretched, because the pager lays pages side by
    // side in panels of kScreen.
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
    // Three columns take 3 * 200 + 2 * 40 = 680 of the 760 width, and three rows take 3 * 280 + 2
    // * 40 = 920 of the 1000 height. A fourth row would need 1240 and run out of the area, as this
    // page has no scroll view of its own.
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
    // This text takes the same rect as GroupProgress, and neither is hidden here, so the code that
    // fills the page has to choose which of the two is seen. The field holds the object and not
    // the text because only its visibility matters.
    page->groupClaimed = &UiTemplate::TextChild(root, "GroupClaimed", {0, -560}, {900, 120}, "Claimed")->gameObject();
    page->txtCurrentIndexCardAlbum = UiTemplate::TextChild(root, "TxtCurrentIndex", {0, 600}, {200, 60}, "");
    page->btnToolTipCardInfor = UiTemplate::KitButtonChild(root, "BtnToolTipCardInfor", {-440, 600}, {80, 80}, "?");
    // A child of GroupProgress, unlike the card tooltip button, so it goes away with the progress
    // row. That is also why its paint path below starts with GroupProgress.
    page->btnToolTipRewardInfor = UiTemplate::KitButtonChild(*progress, "BtnToolTipRewardInfor", {420, 40}, {60, 60}, "?");
    page->btnClose = UiTemplate::KitButtonChild(root, "BtnClose", {450, 820}, {110, 110}, "X");
    page->btnClose->gameObject().GetComponent<platform::Image>()->SetColor(P::Close);
    // A kit button's caption is a child named "Txt" plus the button's name, as in
    // BtnClose/TxtBtnClose. Renaming a button therefore changes two paths: its own and its
    // caption's.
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
    // The pager covers its whole parent and dims what lies behind, while the pages inside keep
    // their fixed size.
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
    // The panel strip is tied to the viewport's left edge at full height, with its pivot on that
    // edge. It starts with no width, and any width it gains extends to the right, so the left end
    // stays in place.
    panelsRect->SetAnchors({0, 0}, {0, 1});
    panelsRect->SetPivot({0, 0.5f});
    panelsRect->SetSizeDelta({0, 0});
    scroll->SetViewport(UiTemplate::RectOf(*viewport));
    scroll->SetContent(panelsRect);
    // Pages move sideways only. Vertical dragging is turned off because the strip is exactly as
    // high as the viewport.
    scroll->SetVertical(false);
    // The snap sits on the same object as the ScrollRect, whose viewport and content are already
    // set by now.
    auto* snap = view->AddComponent<platform::ScrollSnap>();
    snap->SetUseInfiniteScrolling(true);
    // Must equal the root size that BuildAlbumPage sets, or the snap positions would no longer
    // match the pages.
    snap->SetPanelSize(kScreen);
    pager->scrollSnap = snap;
    pager->container = panelsRect;
    // The page number and the arrows are made after the scroll view and outside it, so they stay
    // in place over the moving pages.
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
    // The two descriptions share one rect and are stored as objects, so the popup can switch
    // between them without changing any text. Both are left active here.
    popup->txtDescription = &UiTemplate::TextChild(root, "TxtDescription", {0, -450}, {900, 120},
                                                   "Open card packs to find this card")->gameObject();
    popup->txtDescriptionSpecial = &UiTemplate::TextChild(root, "TxtDescriptionSpecial", {0, -450}, {900, 120},
                                                          "Secret cards come from gold and rainbow packs")->gameObject();
    GameObject* shown = UiTemplate::Child(root, "CardItem", {0, 80}, kCard);
    popup->cardItem = BuildCard(*shown);
    // Scaling by 2 turns the 200 by 280 card into 400 by 560, the size of CardLockImg, and
    // enlarges its texts and stars along with it. If kCard changes, the lock image's size has to
    // follow.
    popup->cardItem->transform().SetLocalScale({2, 2, 2});
    // A second complete card, separate from the shown one, starts at the same position but at its
    // natural scale. It is inactive, so just one card is visible at first.
    GameObject* flying = UiTemplate::Child(root, "TransitionCardItem", {0, 80}, kCard);
    popup->transitionCardItem = BuildCard(*flying);
    flying->SetActive(false);
    popup->btnClose = UiTemplate::KitButtonChild(root, "BtnClose", {0, -700}, {300, 110}, "Close");
}

void BuildInforSeason(GameObject& root, const std::string& name, CardInforPopupSeasonData& season) {
    GameObject* group = UiTemplate::Child(root, name, {0, 0}, {900, 1200});
    // Each tuple holds pointers to one variant's fields, so writes through them in the loop land
    // in the caller's season. Both tuples must have exactly the same element types to fit in one
    // braced list; the labels do so because each decays to const char*.
    for (auto [field, avatarField, level, player, label, x] :
         {std::tuple{&season.animator, &season.avatarControllerNormal, &season.levelTxtNormal,
                     &season.playerNameTxtNormal, "Normal", -0.f},
          std::tuple{&season.animatorGrand, &season.avatarControllerGrand, &season.levelTxtGrand,
                     &season.playerNameTxtGrand, "Grand", 0.f}}) {
        GameObject* clip = UiTemplate::Child(*group, std::string("Animator") + label, {x, 0}, {900, 1200});
        // The animator entry is given the object it stands for and a length of one second, the
        // same for both variants.
        field->object = clip;
        field->seconds = 1.f;
        GameObject* avatar = UiTemplate::Child(*clip, "Avatar", {0, 150}, {300, 300});
        *avatarField = avatar->AddComponent<AvatarController>();
        *level = UiTemplate::TextChild(*clip, "LevelTxt", {0, -60}, {400, 70}, "");
        *player = UiTemplate::TextChild(*clip, "PlayerNameTxt", {0, -140}, {600, 70}, "");
        // Both variants fill the same area, so each starts hidden and the popup shows the one it
        // needs.
        clip->SetActive(false);
    }
}

void BuildInforPopup(GameObject& root) {
    Fill(root);
    root.AddComponent<platform::Image>()->SetColor(P::Dim);
    auto* popup = root.AddComponent<CardInforPopup>();
    // The season structs are members of the popup and are filled in place through references. Both
    // groups overlap completely, which is harmless because all four clips in them start inactive.
    BuildInforSeason(root, "Season1", popup->season1);
    BuildInforSeason(root, "Season2", popup->season2);
    popup->btnClose = UiTemplate::KitButtonChild(root, "BtnClose", {0, -700}, {300, 110}, "Close");
}

void BuildPreviewSeason(GameObject& root, const std::string& name, BadgeInforPopupPreviewSeason& season) {
    GameObject* group = UiTemplate::Child(root, name, {0, 0}, {900, 1400});
    // The normal and grand titles share a rect, and so do the two completion texts. The season
    // keeps them as objects because the wording is fixed and just their visibility changes.
    season.titleNormal = &UiTemplate::TextChild(*group, "TitleNormal", {0, 600}, {800, 100}, "Album badge")->gameObject();
    season.titleGrand = &UiTemplate::TextChild(*group, "TitleGrand", {0, 600}, {800, 100}, "Grand album badge")->gameObject();
    season.txtDemoCompleteNormal = &UiTemplate::TextChild(*group, "TxtDemoCompleteNormal", {0, -450}, {800, 120},
                                                          "Complete the album to wear this badge")->gameObject();
    season.txtDemoCompleteSpecial = &UiTemplate::TextChild(*group, "TxtDemoCompleteSpecial", {0, -450}, {800, 120},
                                                           "Complete the album again to wear this badge")->gameObject();
    // Comes last because the objects it works on are those stored in the four fields just above.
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
    // The popup and its avatar controller point at the same holder object, one through its
    // RectTransform and the other through its Transform. Replacing the holder means updating both.
    popup->avatarController->badgeHolder = &popup->badgeHolder->transform();
    popup->userNameTxt = UiTemplate::TextChild(root, "UserNameTxt", {150, -60}, {500, 70}, "");
    popup->levelTxt = UiTemplate::TextChild(root, "LevelTxt", {150, -140}, {500, 70}, "");
    BuildPreviewSeason(root, "Season1", popup->season1);
    BuildPreviewSeason(root, "Season2", popup->season2);
    popup->continueBtn = UiTemplate::KitButtonChild(root, "ContinueBtn", {0, -700}, {300, 110}, "Continue");
}

}  // namespace

void RegisterAll() {
    // The card needs a wrapper because BuildCard leaves the root's size to its caller: the size is
    // set here first, while BuildCardPopup passes kCard when it creates its children. The returned
    // CardItem isn't needed, as it stays on the root as a component.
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

// Call it once per bar: apart from blockMenuBar, nothing here looks for objects from an earlier
// call. The page, the forced tutorial and the home tutorial each keep a pointer to bar, so bar
// must outlive them. In return, bar receives the page's rect, the tab button and the album's flow
// step.
void BuildCardTab(GameObject& homeRoot, MenuBarManager& bar) {
    // The page: over the home widgets and under the bar, inactive until its tab shows it.
    GameObject* pageObject = UiTemplate::Child(homeRoot, "CardPage");
    Fill(*pageObject);
    pageObject->AddComponent<platform::Image>()->SetColor(P::Backdrop);
    pageObject->SetActive(false);
    auto* page = pageObject->AddComponent<HomeCardAlbum>();
    page->menuBarManager = &bar;
    page->bottomPadding = kGridBottomPadding;
    page->bgDecorTop = ImageChild(*pageObject, "BgDecorTop", {0, 800}, {1080, 320});
    // Decoration only: it must not catch touches meant for the controls around it.
    page->bgDecorTop->SetRaycastTarget(false);
    page->SeasonOld.spriteDecorTop = "card_album_decor_top_old";
    page->SeasonNew.spriteDecorTop = "card_album_decor_top_new";

    // A closed album: the block and its four captions.
    GameObject* block = UiTemplate::Child(*pageObject, "GroupBlock");
    Fill(*block);
    block->AddComponent<platform::Image>()->SetColor(P::Dim);
    page->groupBlock = block;
    // The four captions lie on top of one another, each in a field of its own, so the page can
    // show the one that fits. The level 30 is plain text, not read from any setting, so it has to
    // be edited by hand if the unlock level changes.
    page->txtLevelUnlock = &UiTemplate::TextChild(*block, "TxtLevelUnlock", {0, 0}, {900, 200},
                                                  "The card album unlocks at level 30")->gameObject();
    page->txtCommingSoon = &UiTemplate::TextChild(*block, "TxtCommingSoon", {0, 0}, {900, 200},
                                                  "A new card album is coming soon")->gameObject();
    page->txtStayTune = &UiTemplate::TextChild(*block, "TxtStayTune", {0, 0}, {900, 200},
                                               "This album has ended. Stay tuned for the next one!")->gameObject();
    page->txtUpdateGame = &UiTemplate::TextChild(*block, "TxtUpdateGame", {0, 0}, {900, 200},
                                                 "This album has ended. Update the game for the next one!")->gameObject();

    // A running album.
    GameObject* album = UiTemplate::Child(*pageObject, "GroupCardAlbum");
    Fill(*album);
    page->groupCardAlbum = album;
    // One pass per season gives both the same layout under their own group. The seasons differ in
    // the fields filled and in badge types: SeasonOld gets CANormal and CAGrand, SeasonNew gets
    // FallNormal and FallGrand.
    for (auto [season, name, normalType, grandType] :
         {std::tuple{&page->SeasonOld, "SeasonOld", BadgeType::CANormal, BadgeType::CAGrand},
          std::tuple{&page->SeasonNew, "SeasonNew", BadgeType::FallNormal, BadgeType::FallGrand}}) {
        GameObject* group = UiTemplate::Child(*album, name);
        Fill(*group);
        season->titleNormal = &UiTemplate::TextChild(*group, "TitleNormal", {0, 880}, {700, 90}, "Card album")->gameObject();
        season->titleGrand = &UiTemplate::TextChild(*group, "TitleGrand", {0, 880}, {700, 90}, "Grand card album")->gameObject();
        // The inner loop makes the normal and grand badge buttons at the same position. Each gets
        // its own BadgeInforPreviewButton holding the badge type and the button, so a tap can be
        // matched to the right badge.
        for (auto [field, badgeName, type, label] :
             {std::tuple{&season->badgeNormal, "BadgeNormal", normalType, "Badge"},
              std::tuple{&season->badgeGrand, "BadgeGrand", grandType, "Grand badge"}}) {
            KitButton* badge = UiTemplate::KitButtonChild(*group, badgeName, {-200, 780}, {200, 100}, label);
            auto* preview = badge->gameObject().AddComponent<BadgeInforPreviewButton>();
            preview->badgeType = type;
            preview->btn = badge;
            *field = &badge->gameObject();
        }
        // These captions lie on the height of the progress row, 460, but belong to the season
        // group. Hiding GroupProgress doesn't hide them; the season has to do that.
        season->badgeRewardNormal = &UiTemplate::TextChild(*group, "BadgeRewardNormal", {330, 460}, {160, 50}, "+ badge")->gameObject();
        season->badgeRewardGrand = &UiTemplate::TextChild(*group, "BadgeRewardGrand", {330, 460}, {160, 50}, "+ grand badge")->gameObject();
        // Runs once all of this season's objects are stored. With titles, badges and reward
        // captions sharing positions, the page starts from a hidden set and shows what applies.
        season->HideAll();
    }
    page->txtCountDown = UiTemplate::TextChild(*album, "TxtCountDown", {200, 780}, {300, 70}, "");
    page->txtStarChest = UiTemplate::TextChild(*album, "TxtStarChest", {300, 660}, {200, 80}, "0");
    page->btnStarChest = UiTemplate::KitButtonChild(*album, "BtnStarChest", {440, 660}, {120, 100}, "Stars");
    page->btnCardInfor = UiTemplate::KitButtonChild(*album, "BtnCardInfor", {-440, 780}, {120, 100}, "Info");
    page->btnToolTipCardInfor = UiTemplate::KitButtonChild(*album, "BtnToolTipCardInfor", {440, 880}, {80, 80}, "?");
    page->sliderFillCardAchieve = SliderChild(*album, "SliderFillCardAchieve", {-100, 560}, {700, 50});
    page->txtCountCardAchieve = UiTemplate::TextChild(*album, "TxtCountCardAchieve", {-100, 560}, {700, 50}, "");
    GameObject* progress = UiTemplate::Child(*album, "GroupProgress", {0, 460}, {1000, 110});
    page->groupProgress = progress;
    page->imgChestReward = ImageChild(*progress, "ImgChestReward", {-400, 0}, {100, 100});
    page->imgChestReward->SetColor(P::Coin);
    page->txtCoinValue = UiTemplate::TextChild(*progress, "TxtCoinValue", {-220, 0}, {200, 60}, "");
    page->txtBoosterValue = UiTemplate::TextChild(*progress, "TxtBoosterValue", {-40, 0}, {160, 60}, "");
    page->btnToolTipChestInfor = UiTemplate::KitButtonChild(*progress, "BtnToolTipChestInfor", {440, 0}, {80, 80}, "?");
    // Takes the place of GroupProgress, at the same height and size apart from the width, when the
    // page shows it instead. Neither is hidden by this function.
    page->groupClaimed = &UiTemplate::TextChild(*album, "GroupClaimed", {0, 460}, {900, 110}, "Album complete")->gameObject();

    // The sets: a vertical scroll view over the grid, which grows with its rows.
    GameObject* view = UiTemplate::Child(*album, "Scroll", {0, -290}, {1040, 1360});
    // The view is centred at -290 and 1360 high, so its top edge is at 390. The progress row above
    // ends at 460 - 55 = 405, which leaves a gap of 15.
    auto* scroll = view->AddComponent<platform::ScrollRect>();
    GameObject* viewport = UiTemplate::Child(*view, "Viewport");
    Fill(*viewport);
    GameObject* spawn = UiTemplate::Child(*viewport, "RootSpawnCardAlbum");
    RectTransform* spawnRect = UiTemplate::RectOf(*spawn);
    // The grid is as wide as the viewport and hangs from its top edge with the pivot there too.
    // Added rows make it grow downwards while the first row stays at the top.
    spawnRect->SetAnchors({0, 1}, {1, 1});
    spawnRect->SetPivot({0.5f, 1});
    spawnRect->SetSizeDelta({0, 0});
    spawnRect->SetAnchoredPosition({0, 0});
    auto* grid = spawn->AddComponent<platform::GridLayoutGroup>();
    grid->SetCellSize({300, 380});
    grid->SetSpacing({30, 30});
    grid->SetChildAlignment(platform::TextAnchor::UpperCenter);
    grid->SetConstraint(platform::GridLayoutGroup::Constraint::FixedColumnCount);
    // Three tiles take 3 * 300 + 2 * 30 = 960 of the 1040 width, and the alignment above centres
    // what is left.
    grid->SetConstraintCount(3);
    // The height was set to zero above, so the fitter has to supply it from the grid's rows.
    // Before padding, three rows need 3 * 380 + 2 * 30 = 1200 and fit in the 1360 view, while four
    // need 1610 and make it scroll.
    spawn->AddComponent<platform::ContentSizeFitter>()->SetVerticalFit(platform::ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetViewport(UiTemplate::RectOf(*viewport));
    scroll->SetContent(spawnRect);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    page->scrollRect = scroll;
    page->gridLayoutGroup = grid;
    page->rootSpawnCardAlbum = &spawn->transform();

    // The collection chest's tooltip: its rewards as texts; the next touch anywhere hides it.
    GameObject* chestTip = UiTemplate::Child(*album, "ToolTipChest", {0, 300}, {520, 180});
    // The tooltip reaches from 210 to 390 and so lies over the top of the scroll view. It has to
    // be created after that view to be drawn above the tiles.
    chestTip->AddComponent<platform::Image>()->SetColor(P::Panel);
    auto* texts = chestTip->AddComponent<RewardsGroupPanel>();
    texts->coinTxt = UiTemplate::TextChild(*chestTip, "CoinTxt", {-170, 0}, {160, 60}, "");
    texts->scissorTxt = UiTemplate::TextChild(*chestTip, "ScissorTxt", {0, 30}, {160, 60}, "");
    texts->cardTxt = UiTemplate::TextChild(*chestTip, "CardTxt", {170, 0}, {160, 60}, "");
    texts->heartTimeTxt = UiTemplate::TextChild(*chestTip, "HeartTimeTxt", {0, -30}, {160, 60}, "");
    page->rewardTooltipPanel = texts;
    page->toolTipChest = chestTip;
    chestTip->SetActive(false);

    L::Apply(*pageObject,
             {L::Paint("GroupBlock/TxtLevelUnlock", L::Label(52)), L::Paint("GroupBlock/TxtCommingSoon", L::Label(52)),
              L::Paint("GroupBlock/TxtStayTune", L::Label(52)), L::Paint("GroupBlock/TxtUpdateGame", L::Label(52)),
              L::Paint("GroupCardAlbum/TxtCountDown", L::Label(40)), L::Paint("GroupCardAlbum/TxtStarChest", L::Label(44)),
              L::Paint("GroupCardAlbum/BtnStarChest", L::Colored(P::Coin)),
              L::Paint("GroupCardAlbum/BtnStarChest/TxtBtnStarChest", L::Label(32, P::Dark)),
              L::Paint("GroupCardAlbum/BtnCardInfor", L::Colored(P::Primary)),
              L::Paint("GroupCardAlbum/BtnCardInfor/TxtBtnCardInfor", L::Label(32)),
              L::Paint("GroupCardAlbum/BtnToolTipCardInfor", L::Colored(P::Primary)),
              L::Paint("GroupCardAlbum/BtnToolTipCardInfor/TxtBtnToolTipCardInfor", L::Label(40)),
              L::Paint("GroupCardAlbum/GroupProgress/TxtCoinValue", L::Label(40)),
              L::Paint("GroupCardAlbum/GroupProgress/TxtBoosterValue", L::Label(40)),
              L::Paint("GroupCardAlbum/GroupProgress/BtnToolTipChestInfor", L::Colored(P::Primary)),
              L::Paint("GroupCardAlbum/GroupProgress/BtnToolTipChestInfor/TxtBtnToolTipChestInfor", L::Label(36)),
              L::Paint("GroupCardAlbum/GroupClaimed", L::Label(44)),
              L::Paint("GroupCardAlbum/TxtCountCardAchieve", L::Label(32))});
    for (const char* season : {"SeasonOld", "SeasonNew"}) {
        const std::string at = std::string("GroupCardAlbum/") + season + "/";
        // Paint is given bare character pointers, and this array keeps their strings alive until
        // Apply is done. The indexes below follow its order: for SeasonOld, paths[3] is
        // "GroupCardAlbum/SeasonOld/BadgeNormal/TxtBadgeNormal", the caption of the button at
        // paths[2].
        const std::string paths[] = {at + "TitleNormal",       at + "TitleGrand",
                                     at + "BadgeNormal",       at + "BadgeNormal/TxtBadgeNormal",
                                     at + "BadgeGrand",        at + "BadgeGrand/TxtBadgeGrand",
                                     at + "BadgeRewardNormal", at + "BadgeRewardGrand"};
        L::Apply(*pageObject, {L::Paint(paths[0].c_str(), L::Label(56)), L::Paint(paths[1].c_str(), L::Label(56)),
                               L::Paint(paths[2].c_str(), L::Colored(P::Primary)),
                               L::Paint(paths[3].c_str(), L::Label(32)),
                               L::Paint(paths[4].c_str(), L::Colored(P::Primary)),
                               L::Paint(paths[5].c_str(), L::Label(32)), L::Paint(paths[6].c_str(), L::Label(30)),
                               L::Paint(paths[7].c_str(), L::Label(30))});
    }

    // The forced part of the album tutorial: the block over the page (last: over everything on it).
    auto* forced = pageObject->AddComponent<ForceTutorialStart>();
    // The zero size is just a placeholder, as Fill stretches the block over the page on the next
    // line.
    forced->imgBlock = ImageChild(*pageObject, "ImgBlock", {0, 0}, {0, 0});
    Fill(forced->imgBlock->gameObject());
    // Invisible, yet still a touch target, so while active it keeps touches from the page below.
    // It starts inactive to leave the page usable outside the tutorial.
    forced->imgBlock->SetColor({0, 0, 0, 0});
    forced->imgBlock->gameObject().SetActive(false);
    forced->scrollRect = scroll;
    forced->homeCardAlbum = page;
    forced->menuBarManager = &bar;
    page->forceTutorialStart = forced;
    bar.rectCard = UiTemplate::RectOf(*pageObject);

    // The tab, right of Home, with the album icon's lock look; the plate behind it is the
    // tutorial's unfocused background.
    GameObject* plate = &ImageChild(bar.gameObject(), "BackgroundUnFocus", {360, 0}, {300, 150})->gameObject();
    // The plate has the tab's exact rect and is made before it, so it lies behind. It starts fully
    // transparent and ignores touches.
    plate->GetComponent<platform::Image>()->SetColor({0, 0, 0, 0});
    plate->GetComponent<platform::Image>()->SetRaycastTarget(false);
    platform::Button* button = UiTemplate::ButtonChild(bar.gameObject(), "BtnCard", {360, 0}, {300, 150});
    button->gameObject().GetComponent<platform::Image>()->SetColor(P::Secondary);
    auto* caption = UiTemplate::TextChild(button->gameObject(), "Txt", {0, -30}, {300, 90}, "Cards");
    // Caption and icon both give up raycasts, leaving the button's own image as the tab's touch
    // area.
    caption->SetRaycastTarget(false);
    GameObject* icon = UiTemplate::Child(button->gameObject(), "IconCard", {0, 30}, {70, 70});
    auto* iconImage = icon->AddComponent<platform::Image>();
    iconImage->SetRaycastTarget(false);
    auto* lockLook = button->gameObject().AddComponent<CheckShowCardStartPopup>();
    lockLook->iconCard = iconImage;
    bar.buttonCard = button->gameObject().AddComponent<MenuBarButton>();
    // The step is looked up by name and kept on the bar; the tutorial reads it back from there at
    // the end, so this must come first.
    bar.cardAlbumStepSO = HomeFlowSteps::Get(CardAlbumStepSO::StepName);
    // The tab hangs under the bar and not under the page, so its path is resolved from the bar's
    // object.
    L::Apply(bar.gameObject(), {L::Paint("BtnCard/Txt", L::Label(40))});

    // The bar's block (the tutorial holds the other tabs with it); transparent, over the tabs.
    if (!bar.blockMenuBar) {
        // Only a bar without a block gets one, so a block set up elsewhere is kept. It is made
        // after the Cards tab, which puts it over that tab as well, and it starts inactive so the
        // tabs can be tapped.
        GameObject* barBlock = UiTemplate::Child(bar.gameObject(), "BlockMenuBar");
        Fill(*barBlock);
        barBlock->AddComponent<platform::Image>()->SetColor({0, 0, 0, 0});
        barBlock->SetActive(false);
        bar.blockMenuBar = barBlock;
    }

    // The tutorial's home part: the dim cover over the whole screen (bar included) and the hand,
    // each on a canvas of its own above the screen; the tapped tab rises above the cover.
    GameObject* tutorialObject = UiTemplate::Child(homeRoot, "CardTutorial");
    Fill(*tutorialObject);
    auto* tutorial = tutorialObject->AddComponent<HomeCardTutorial>();
    GameObject* overlay = UiTemplate::Child(*tutorialObject, "Overlay");
    Fill(*overlay);
    overlay->AddComponent<platform::Image>()->SetColor(P::Dim);
    auto* overlayCanvas = overlay->AddComponent<platform::Canvas>();
    // Without the override, the nested canvas would sort along with its parent and the bar could
    // end up above the cover.
    overlayCanvas->SetOverrideSorting(true);
    overlayCanvas->SetSortingOrder(kTutorialOverlaySortingOrder);
    // A nested canvas needs its own raycaster for its graphics to receive touches. With it, the
    // dim cover stops taps from reaching the screen below.
    overlay->AddComponent<platform::GraphicRaycaster>();
    overlay->SetActive(false);
    // The hand is a child of the bar, as the tab is, so both positions are measured in the same
    // space. The tutorial component itself sits on another object and reaches the hand by pointer.
    GameObject* hand = UiTemplate::Child(bar.gameObject(), "HandTut", {0, 0}, {120, 120});
    auto* handImage = hand->AddComponent<platform::Image>();
    handImage->SetColor(P::Coin);
    // Hand image and caption ignore touches, and the hand's canvas gets no raycaster, so a tap on
    // the hand goes through to the tab under it.
    handImage->SetRaycastTarget(false);
    UiTemplate::TextChild(*hand, "Txt", {0, 0}, {120, 120}, "Tap")->SetRaycastTarget(false);
    auto* handCanvas = hand->AddComponent<platform::Canvas>();
    handCanvas->SetOverrideSorting(true);
    handCanvas->SetSortingOrder(kTutorialHandSortingOrder);
    hand->SetActive(false);
    L::Apply(bar.gameObject(), {L::Paint("HandTut/Txt", L::Label(36, P::Dark))});
    // The tutorial is wired last, since it refers to objects from every earlier part: the tab, its
    // plate and icon, the page, the hand and the cover.
    tutorial->btnHomeCard = button;
    tutorial->handTut = UiTemplate::RectOf(*hand);
    tutorial->overlay = overlay;
    tutorial->backgroundUnFocus = plate;
    tutorial->homeCardAlbum = page;
    tutorial->menuBarManager = &bar;
    tutorial->iconCard = UiTemplate::RectOf(*icon);
    tutorial->offset = kHandOffset;
    // The bar holds the step under a more general type, hence the cast. The result is null if
    // there is no step or it is of another type, so code using this field has to allow for null.
    tutorial->cardAlbumStepSO = dynamic_cast<CardAlbumStepSO*>(bar.cardAlbumStepSO.Get());
}

}  // namespace card_album_templates
