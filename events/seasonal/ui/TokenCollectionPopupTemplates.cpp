// The token collection's templates, on the portrait reference (1080 x 1920): the main screen (the
// title, the stage bar with its key icon, the info and close buttons over a vertical list of the
// stage items and the highlight effect of the stage being filled; the card-pack tooltip is added
// by its installer on first use), the
// stage item (a landmark with its number, the reward, the lock, the tick, the rope to the next
// stage and the big coin of a last coin stage) and the help with its close button revealed after
// its one animation.
#include <memory>
#include <string>

#include "events/seasonal/ui/TokenCollectionPopup.h"
#include "events/seasonal/ui/TokenCollectionTutorialPopup.h"
#include "events/seasonal/ui/TokenItem.h"
#include "events/seasonal/ui/TokenStageProgressBar.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using platform::GameObject;
using platform::Vector2;
using L = UiLayout;
using P = UiPalette;

constexpr const char* kItemTemplate = "TokenItem";
constexpr const char* kFxTemplate = "TokenCollectionPopup/Fx";
constexpr Vector2 kItemSize{900, 200};
constexpr float kListTop = 600.f;
constexpr float kListBottom = -900.f;
constexpr platform::Color kLandmark{0.95f, 0.78f, 0.35f, 1.f};

platform::Image* Picture(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                         platform::Color color) {
    auto* image = UiTemplate::Child(parent, name, position, size)->AddComponent<platform::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

platform::Text* Label(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                      const std::string& text, float fontSize, platform::Color color = P::Light) {
    platform::Text* label = UiTemplate::TextChild(parent, name, position, size, text);
    label->SetRaycastTarget(false);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(platform::TextAlignment::Center);
    return label;
}

// The lock rests, and shakes once when a locked stage is tapped.
std::shared_ptr<const platform::RuntimeAnimatorController> LockAnimation() {
    using D = platform::AnimatorControllerDescription;
    static const auto controller = [] {
        D d;
        d.name = "TokenItemLock";
        d.layers = {D::Layer({D::State::WithLength("token_idle", 1.f, true),
                              D::State::WithLength(TokenItem::ShakeState, 0.4f)},
                             {D::Transition::AtExit(TokenItem::ShakeState, "token_idle")})};
        return platform::RuntimeAnimatorController::Create(d);
    }();
    return controller;
}

// One explanation state, played from each showing; its length is how long Close stays hidden.
std::shared_ptr<const platform::RuntimeAnimatorController> ExplainAnimation() {
    using D = platform::AnimatorControllerDescription;
    static const auto controller = [] {
        D d;
        d.name = "TokenCollectionTutorial";
        d.layers = {D::Layer({D::State::WithLength(TokenCollectionTutorialPopup::ExplainState,
                                                   TokenCollectionTutorialPopup::ExplainSeconds)})};
        return platform::RuntimeAnimatorController::Create(d);
    }();
    return controller;
}

// The whole row is the item's button; the reward cell has none of its own, so a tap anywhere on
// the row reaches the item.
void BuildItem(GameObject& root) {
    UiTemplate::RectOf(root)->SetSizeDelta(kItemSize);
    auto* item = root.AddComponent<TokenItem>();
    item->spriteLandmark1 = "token_landmark_claimed";
    item->spriteLandmark2 = "token_landmark_open";
    item->boosterOverridePos = {30.f, -50.f};
    KitButton* tap = UiTemplate::KitButtonChild(root, "BtnItem", {0, 0}, kItemSize, "");
    L::Apply(tap->gameObject(), L::Paint("", L::Colored({0, 0, 0, 0})));
    item->button = tap;

    item->rope = &Picture(root, "Rope", {-300, -100}, {20, 60}, P::Lock)->gameObject();
    platform::Image* landmark = Picture(root, "Landmark", {-300, 0}, {160, 160}, kLandmark);
    landmark->SetSprite(item->spriteLandmark2);
    item->imgLandmark = landmark;
    item->txtIndex = Label(landmark->gameObject(), "TxtIndex", {0, 0}, {160, 160}, "", 64, P::Dark);
    item->fxAnchor = &UiTemplate::Child(landmark->gameObject(), "FxAnchor", {0, 0}, {10, 10})->transform();

    GameObject* reward = UiTemplate::Child(root, "Reward", {150, 0}, {300, 180});
    auto* cell = reward->AddComponent<ResourcesItem>();
    cell->chestSprites = {"token_chest_1", "token_chest_2", "token_chest_3", "token_chest_4", "token_chest_5"};
    cell->iconImage = Picture(*reward, "Icon", {0, 15}, {130, 130}, P::Icon);
    cell->amountText = Label(*reward, "TxtAmount", {0, -60}, {300, 50}, "", 40, P::Dark);
    GameObject* badge = UiTemplate::Child(*reward, "NotiCardPack", {80, 60}, {44, 44});
    Picture(*badge, "Dot", {0, 0}, {44, 44}, P::Badge);
    badge->SetActive(false);
    cell->notiCardPack = badge;
    item->resourceItem = cell;
    item->rewardObj = reward;
    platform::Image* bigCoin = Picture(*reward, "BigCoin", {0, 15}, {170, 170}, P::Coin);
    bigCoin->SetSprite("icon_coin_big");
    bigCoin->gameObject().SetActive(false);
    item->bigCoin = &bigCoin->gameObject();

    GameObject* lock = UiTemplate::Child(root, "Lock", {330, 0}, {100, 120});
    Picture(*lock, "Padlock", {0, 0}, {90, 110}, P::Lock)->SetSprite("icon_lock");
    auto* shake = lock->AddComponent<platform::Animator>();
    shake->SetRuntimeAnimatorController(LockAnimation());
    lock->SetActive(false);
    item->lockObj = lock;
    item->lockAnimator = shake;
    GameObject* tick = UiTemplate::Child(root, "Tick", {330, 0}, {110, 110});
    Picture(*tick, "Mark", {0, 0}, {110, 110}, P::Play)->SetSprite("icon_tick");
    tick->SetActive(false);
    item->tickObj = tick;
    item->anchorTooltip = UiTemplate::RectOf(*UiTemplate::Child(root, "AnchorTooltip", {150, 90}, {10, 10}));
}

// The stage being filled glows behind its landmark.
void BuildFx(GameObject& root) {
    UiTemplate::RectOf(root)->SetSizeDelta({220, 220});
    auto* glow = root.AddComponent<platform::Image>();
    glow->SetColor({1.f, 0.9f, 0.3f, 0.5f});
    glow->SetRaycastTarget(false);
}

void BuildPopup(GameObject& root) {
    auto* popup = root.AddComponent<TokenCollectionPopup>();
    popup->showTutorialPopupIfNeeded = true;
    // A frame after the show: a show without animation completes inside the push, which then
    // raises the main popup over the help it just opened.
    popup->skipFirstFameShowTutorial = true;
    popup->tokenItemPrefab = kItemTemplate;
    popup->fxPrefab = kFxTemplate;
    L::Apply(root, L::Fill("", {0, 0}, L::Colored(P::Dim)));
    GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {1040, 1840});
    L::Apply(*panel, L::Paint("", L::Colored(P::Backdrop)));
    Label(*panel, "Title", {0, 840}, {760, 110}, "KEY COLLECTION", 80);

    // The stage bar: it draws the reached state (the home's bar animates; this one only shows).
    GameObject* barObject = UiTemplate::Child(*panel, "StageBar", {0, 700}, {760, 90});
    L::Apply(*barObject, L::Paint("", L::Colored(P::Bar)));
    auto* bar = barObject->AddComponent<TokenStageProgressBar>();
    bar->keyIcon = UiTemplate::RectOf(*UiTemplate::Child(*barObject, "KeyIcon", {380, 0}, {90, 90}));
    popup->tokenStageProgressBar = bar;

    KitButton* info = UiTemplate::KitButtonChild(*panel, "BtnInfo", {-450, 840}, {110, 110}, "i");
    L::Apply(info->gameObject(), L::Paint("", L::Colored(P::Primary)));
    popup->btnInfo = info;
    KitButton* close = UiTemplate::KitButtonChild(*panel, "BtnClose", {450, 840}, {110, 110}, "X");
    L::Apply(close->gameObject(), L::Paint("", L::Colored(P::Close)));
    popup->btnClose = close;

    const float height = kListTop - kListBottom;
    GameObject* scroll = UiTemplate::Child(*panel, "Scroll", {0, (kListTop + kListBottom) / 2}, {1000, height});
    auto* scrollRect = scroll->AddComponent<platform::ScrollRect>();
    scrollRect->SetHorizontal(false);
    scrollRect->SetVertical(true);
    GameObject* view = UiTemplate::Child(*scroll, "Viewport", {0, 0}, {1000, height});
    // Stages scrolled out of the viewport reach no tap: without the mask they would lie over the
    // close and info buttons.
    view->AddComponent<platform::RectMask2D>();
    GameObject* contentObject = UiTemplate::Child(*view, "Content");
    platform::RectTransform* content = UiTemplate::RectOf(*contentObject);
    content->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    content->SetPivot({0.5f, 1.f});
    content->SetSizeDelta({1000, height});
    content->SetAnchoredPosition({0, 0});
    auto* group = contentObject->AddComponent<platform::VerticalLayoutGroup>();
    group->SetSpacing(20);
    group->SetChildAlignment(platform::TextAnchor::UpperCenter);
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    group->SetPadding(platform::RectOffset(0, 0, 20, popup->bottomNoBanner));
    auto* fitter = contentObject->AddComponent<platform::ContentSizeFitter>();
    fitter->SetVerticalFit(platform::ContentSizeFitter::FitMode::PreferredSize);
    scrollRect->SetViewport(UiTemplate::RectOf(*view));
    scrollRect->SetContent(content);
    popup->scrollRect = scrollRect;
    popup->layout = group;
    popup->scrollViewContainer = content;
    popup->contentContainer = content;

    root.SetActive(false);
}

void BuildTutorial(GameObject& root) {
    auto* popup = root.AddComponent<TokenCollectionTutorialPopup>();
    L::Apply(root, L::Fill("", {0, 0}, L::Colored(P::Dim)));
    GameObject* body = UiTemplate::Child(root, "Panel", {0, 0}, {940, 1200});
    L::Apply(*body, L::Paint("", L::Colored(P::Backdrop)));
    Label(*body, "Title", {0, 480}, {820, 120}, "KEY COLLECTION", 72);
    Label(*body, "Line1", {0, 220}, {840, 200}, "Win levels to collect keys.", 52);
    Label(*body, "Line2", {0, 0}, {840, 200}, "Keys fill the bar and open each stage's reward.", 52);
    Label(*body, "Line3", {0, -220}, {840, 200}, "Reach the last stage before the event ends.", 52);
    auto* animator = body->AddComponent<platform::Animator>();
    animator->SetRuntimeAnimatorController(ExplainAnimation());
    popup->animator = animator;
    KitButton* close = UiTemplate::KitButtonChild(*body, "BtnClose", {410, 540}, {110, 110}, "X");
    L::Apply(close->gameObject(), L::Paint("", L::Colored(P::Close)));
    close->gameObject().SetActive(false);
    popup->btnClose = close;
    root.SetActive(false);
}

}  // namespace

void TokenCollectionPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(kItemTemplate, [](GameObject& root) { BuildItem(root); });
    UiTemplate::RegisterOnce(kFxTemplate, [](GameObject& root) { BuildFx(root); });
    UiTemplate::RegisterOnce(TemplateName, [](GameObject& root) { BuildPopup(root); });
    TokenCollectionTutorialPopup::RegisterTemplates();
}

void TokenCollectionTutorialPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, [](GameObject& root) { BuildTutorial(root); });
}
