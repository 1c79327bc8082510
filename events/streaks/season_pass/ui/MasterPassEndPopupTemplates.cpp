// The end popup's four templates: the summary panel (title, the pass name in the description, the
// bank's coins and the button that settles) and the bank panel (the chest, the tap prompt and the
// chest's tap target). The main, Halloween and Summer chests are animators with the opening
// state; the Festive chest is a skeletal animation with its opening event, its effect and the
// coin pile it reveals.
#include <memory>
#include <string>

#include "events/streaks/season_pass/ui/MasterPassEndPopup.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/UIAnimation.h"

namespace {

using platform::GameObject;

// The three values that differ between the four templates: the heading of the summary panel, one
// background colour used for both panels, and the tint of the chest's picture. Sizes, positions
// and the remaining texts are shared.
struct Skin {
    const char* title;
    platform::Color panel;
    platform::Color chest;
};

// The chest's opening, as long as the wait before the second tap.
std::shared_ptr<const platform::RuntimeAnimatorController> BankChestAnimation() {
    using D = platform::AnimatorControllerDescription;
    // Built on the first call and kept for the life of the program, so the main, Halloween and
    // Summer chests all share one controller. The opening state takes its name and length from the
    // popup's own constants, so a change to BankOpenSeconds changes the state's length and the
    // popup's wait together.
    static const auto controller = [] {
        D d;
        d.name = "MasterPassBonusBank";
        d.layers = {D::Layer({D::State::WithLength("Bonus_Bank_Idle", 1.f),
                              D::State::WithLength(MasterPassEndPopup::BankOpenState,
                                                   MasterPassEndPopup::BankOpenSeconds)})};
        return platform::RuntimeAnimatorController::Create(d);
    }();
    return controller;
}

// Describes the Festive chest's three animations and builds the asset once, on first use. The
// opening names come from FestivePassEndPopup's constants, while "idle" is a plain literal that
// BuildFestiveChest repeats as the starting animation, so the two must be renamed together.
std::shared_ptr<const platform::SkeletonDataAsset> FestiveChestSkeleton() {
    static const auto asset = [] {
        platform::SkeletonDescription description;
        description.name = "FestivePassBonusBank";
        description.width = 420;
        description.height = 420;
        // Only the opening carries an event: OpenEvent sits at 0.4 in an animation of length 1.
        description.animations = {
            {"idle", 1.f},
            {FestivePassEndPopup::OpenAnimation, 1.f, {{FestivePassEndPopup::OpenEvent, 0.4f}}},
            {FestivePassEndPopup::OpenIdleAnimation, 1.f},
        };
        return platform::SkeletonDataAsset::Create(description);
    }();
    return asset;
}

// A scale from one value to another on the object, as the object's UIAnimation.
UIAnimation* ScaleAnimation(GameObject& object, float from, float to, platform::Ease ease) {
    auto* animation = object.AddComponent<UIAnimation>();
    auto* scale = object.AddComponent<UIScale>();
    // The object scales itself. Only x and y change; z stays at 1 at both ends.
    scale->target = &object.transform();
    scale->from = {from, from, 1.f};
    scale->to = {to, to, 1.f};
    scale->duration = 0.25f;
    scale->ease = ease;
    animation->transitions.push_back(scale);
    return animation;
}

// Builds everything the skins have in common and fills the popup's references. Popup is the skin's
// own class, so its overrides come with the component, and the typed pointer returned lets the
// Festive builder reach its extra fields. The chest gets only a picture here; BuildAnimatedChest
// or BuildFestiveChest must run afterwards to give it its animation.
template <class Popup>
Popup* BuildEndPopup(GameObject& root, const Skin& skin) {
    auto* popup = root.AddComponent<Popup>();

    GameObject* summary = UiTemplate::Child(root, "Panel1", {0, 0}, {900, 1100});
    UiTemplate::TextChild(*summary, "Title", {0, 430}, {800, 140}, skin.title);
    popup->txtDesc = UiTemplate::TextChild(*summary, "TxtDesc", {0, 220}, {800, 220}, "The pass has ended.");
    UiTemplate::TextChild(*summary, "BankCaption", {0, 20}, {800, 90}, "Bonus bank");
    GameObject* coin = UiTemplate::Child(*summary, "IconCoin", {-130, -100}, {110, 110});
    coin->AddComponent<platform::Image>()->SetSprite("icon_coin");
    popup->txtCoin = UiTemplate::TextChild(*summary, "TxtCoin", {60, -100}, {300, 110}, "0");
    popup->btnClosePanel = UiTemplate::KitButtonChild(*summary, "BtnClosePanel", {0, -380}, {440, 150}, "Collect");
    popup->panel1 = summary;

    GameObject* bank = UiTemplate::Child(root, "Panel2", {0, 0}, {900, 1100});
    UiTemplate::TextChild(*bank, "Title", {0, 430}, {800, 140}, "BONUS BANK");
    // The whole panel takes the taps on the chest.
    popup->btnClick = UiTemplate::KitButtonChild(*bank, "BtnClick", {0, -40}, {880, 760}, "");
    // Added after BtnClick, so as a later sibling it draws over the button. The button spans y
    // from -420 to 340 (centre -40, height 760) and the chest from -150 to 270 (centre 60, height
    // 420), so the chest lies wholly inside the tap area.
    GameObject* chest = UiTemplate::Child(*bank, "Chest", {0, 60}, {420, 420});
    popup->txtClick = UiTemplate::TextChild(*bank, "TxtClick", {0, -380}, {800, 110}, "Tap to open");
    popup->panel2 = bank;
    popup->showAnimation2 = ScaleAnimation(*bank, 0.f, 1.f, platform::Ease::OutBack);
    GameObject* hide = UiTemplate::Child(*bank, "HideAnimation", {0, 0}, {10, 10});
    // The hide shrinks the bank panel; it lives on a child so the two scales do not share a target
    // component (both point at the panel's transform).
    auto* hideAnimation = hide->AddComponent<UIAnimation>();
    auto* shrink = hide->AddComponent<UIScale>();
    // The target is the bank panel, not the object holding this component. The shrink ends at
    // scale 0, which is where showAnimation2 starts.
    shrink->target = &bank->transform();
    shrink->from = {1, 1, 1};
    shrink->to = {0, 0, 1};
    shrink->duration = 0.2f;
    shrink->ease = platform::Ease::InBack;
    hideAnimation->transitions.push_back(shrink);
    popup->hideAnimation2 = hideAnimation;

    using L = UiLayout;
    using P = UiPalette;
    // Styles are matched to objects by path, with the empty path meaning the root, so the children
    // must already exist and a renamed child needs its path changed here too. BtnClick is painted
    // with zero alpha: it stays invisible over the panel while still being the tap target.
    L::Apply(root, {
        L::Fill("", {0, 0}, L::Colored(P::Dim)),
        L::Paint("Panel1", L::Colored(skin.panel)),
        L::Paint("Panel1/Title", L::Label(84)),
        L::Paint("Panel1/TxtDesc", L::Label(52)),
        L::Paint("Panel1/BankCaption", L::Label(48)),
        L::Paint("Panel1/TxtCoin", L::Label(72, P::Coin, platform::TextAlignment::Left)),
        L::Paint("Panel1/BtnClosePanel", L::Colored(P::Play)),
        L::Paint("Panel2", L::Colored(skin.panel)),
        L::Paint("Panel2/Title", L::Label(84)),
        L::Paint("Panel2/BtnClick", L::Colored({0, 0, 0, 0})),
        L::Paint("Panel2/TxtClick", L::Label(56)),
    });
    // The chest's picture takes no taps: the button under it does.
    auto* picture = chest->AddComponent<platform::Image>();
    picture->SetColor(skin.chest);
    picture->SetRaycastTarget(false);
    return popup;
}

// Turns the plain chest into an animator. The chest is found by its name under panel2, so this
// needs a popup already filled by BuildEndPopup. If there is no such child, popup.animator stays
// unset.
void BuildAnimatedChest(MasterPassEndPopup& popup) {
    GameObject* chest = popup.panel2->transform().Find("Chest") ? &popup.panel2->transform().Find("Chest")->gameObject()
                                                                : nullptr;
    if (!chest) return;
    auto* animator = chest->AddComponent<platform::Animator>();
    animator->SetRuntimeAnimatorController(BankChestAnimation());
    popup.animator = animator;
}

// The Festive counterpart of BuildAnimatedChest: it fills skeletonGraphic, vfxObj and coinTrans
// and leaves the base class's animator unset. Without a "Chest" child it returns early and all
// three stay unset.
void BuildFestiveChest(FestivePassEndPopup& popup) {
    platform::Transform* found = popup.panel2->transform().Find("Chest");
    if (!found) return;
    GameObject& chest = found->gameObject();
    auto* skeleton = chest.AddComponent<platform::SkeletonGraphic>();
    skeleton->SetSkeletonDataAsset(FestiveChestSkeleton());
    skeleton->SetStartingAnimation("idle");
    skeleton->SetStartingLoop(true);
    skeleton->SetRaycastTarget(false);
    popup.skeletonGraphic = skeleton;
    // A child of the chest, so it moves and scales with it. At 600 against the chest's 420 it
    // reaches 90 beyond each edge.
    GameObject* vfx = UiTemplate::Child(chest, "VfxOpen", {0, 0}, {600, 600});
    auto* glow = vfx->AddComponent<platform::Image>();
    glow->SetColor({1.f, 0.95f, 0.6f, 0.5f});
    // The glow and the coin pile both lie above BtnClick, so each must let taps through or it
    // would block the button beneath.
    glow->SetRaycastTarget(false);
    // The effect starts hidden, unlike the coin pile below, which is left active.
    vfx->SetActive(false);
    popup.vfxObj = vfx;
    GameObject* coins = UiTemplate::Child(chest, "CoinPile", {0, 40}, {260, 160});
    auto* pile = coins->AddComponent<platform::Image>();
    pile->SetSprite("icon_coin");
    pile->SetRaycastTarget(false);
    popup.coinTrans = &coins->transform();
}

}  // namespace

// Each skin pairs a template name with its popup class, colours and chest builder. The builders
// capture nothing and work only on the root they are handed. Within each one the order matters:
// BuildEndPopup creates panel2 and the chest that the chest builder then looks up, and the root is
// switched off last, leaving the finished template inactive.
void MasterPassEndPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, [](GameObject& root) {
        BuildAnimatedChest(*BuildEndPopup<MasterPassEndPopup>(root, {"RUVI PASS", UiPalette::Backdrop, UiPalette::Coin}));
        root.SetActive(false);
    });
    UiTemplate::RegisterOnce(HalloweenTemplateName, [](GameObject& root) {
        BuildAnimatedChest(
            *BuildEndPopup<HalloweenPassEndPopup>(root, {"HALLOWEEN PASS", UiPalette::PlayHard, UiPalette::Dark}));
        root.SetActive(false);
    });
    UiTemplate::RegisterOnce(SummerTemplateName, [](GameObject& root) {
        BuildAnimatedChest(
            *BuildEndPopup<SummerPassEndPopup>(root, {"SUMMER PASS", UiPalette::Primary, UiPalette::Coin}));
        root.SetActive(false);
    });
    // The only skin using BuildFestiveChest, whose parameter type requires the popup to be a
    // FestivePassEndPopup.
    UiTemplate::RegisterOnce(FestiveTemplateName, [](GameObject& root) {
        BuildFestiveChest(
            *BuildEndPopup<FestivePassEndPopup>(root, {"FESTIVE PASS", UiPalette::Heart, UiPalette::Light}));
        root.SetActive(false);
    });
}
