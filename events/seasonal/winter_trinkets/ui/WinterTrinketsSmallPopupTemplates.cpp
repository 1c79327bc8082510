// The templates of the Winter Trinkets small popups: the unlock popup, the rules and the quit
// question.
#include <memory>

#include "events/seasonal/winter_trinkets/ui/WinterTrinketsEndQuitPopup.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsTutorialPopup.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsUnlockPopup.h"
#include "events/seasonal/ui/SeasonalQuitPopupLayout.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using L = UiLayout;
using P = UiPalette;

// How long the rules play before their close button appears.
constexpr const char* kRulesState = "WinterTrinkets_Tutorial";
// The tutorial popup's OnEnable reads this length back from the animator, so this number alone
// sets the wait. With 1.5 the close button is switched on after 1.5 seconds and then takes another
// 0.5 to fade in.
constexpr float kRulesSeconds = 1.5f;

// The child name given here is the first part of the "Panel/..." paths in the layout lists below,
// so a new name has to be changed in those lists too.
platform::GameObject* Panel(platform::GameObject& root, platform::Vector2 size) {
    return UiTemplate::Child(root, "Panel", {0, 0}, size);
}

// Puts the popup component on the root and the visible parts under one panel. The component
// reaches its buttons only through the refs filled here, and its Awake binds the click hooks to
// them, so a button left out of the refs would be drawn but never answer.
void BuildUnlockPopup(platform::GameObject& root) {
    auto* popup = root.AddComponent<WinterTrinketsUnlockPopup>();
    platform::GameObject* body = Panel(root, {900, 1100});
    UiTemplate::TextChild(*body, "Title", {0, 430}, {800, 140}, "WINTER TRINKETS");
    UiTemplate::TextChild(*body, "Line1", {0, 160}, {800, 200}, "Here are 3 pickaxes to start!");
    UiTemplate::TextChild(*body, "Line2", {0, -60}, {800, 200}, "Break the ice and hang the trinkets on the tree.");
    popup->btnClose = UiTemplate::KitButtonChild(*body, "BtnClose", {390, 500}, {110, 110}, "X");
    popup->btnStartPlay = UiTemplate::KitButtonChild(*body, "BtnStartPlay", {0, -400}, {480, 150}, "Play");
    // Each path repeats the child names used above, and the label inside a kit button is addressed
    // as "Txt" plus the button's name, as in Panel/BtnClose/TxtBtnClose. Rename a child and its
    // path together.
    L::Apply(root, {
        L::Fill("", {0, 0}, L::Colored(P::Dim)),
        L::Paint("Panel", L::Colored(P::Backdrop)),
        L::Paint("Panel/Title", L::Label(80)),
        L::Paint("Panel/Line1", L::Label(52)),
        L::Paint("Panel/Line2", L::Label(52)),
        L::Paint("Panel/BtnClose", L::Colored(P::Close)),
        L::Paint("Panel/BtnClose/TxtBtnClose", L::Label(64)),
        L::Paint("Panel/BtnStartPlay", L::Colored(P::Play)),
        L::Paint("Panel/BtnStartPlay/TxtBtnStartPlay", L::Label(64)),
    });
    root.SetActive(false);
}

// One state of the rules' length, played from each showing.
std::shared_ptr<const platform::RuntimeAnimatorController> RulesAnimation() {
    using D = platform::AnimatorControllerDescription;
    // Built by the first call and kept for the life of the process; later calls hand out another
    // owner of the same controller. Sharing is fine because it is const.
    static const auto controller = [] {
        D d;
        d.name = "WinterTrinketsTutorial";
        // The single layer has index 0, the index OnEnable asks for when it reads the state
        // length.
        d.layers = {D::Layer({D::State::WithLength(kRulesState, kRulesSeconds)})};
        return platform::RuntimeAnimatorController::Create(d);
    }();
    return controller;
}

// Same shape as the unlock popup, with an animator on the panel and a canvas group on the close
// button. The popup needs both refs to time and fade that button.
void BuildTutorialPopup(platform::GameObject& root) {
    auto* popup = root.AddComponent<WinterTrinketsTutorialPopup>();
    platform::GameObject* body = Panel(root, {940, 1300});
    UiTemplate::TextChild(*body, "Title", {0, 540}, {820, 140}, "HOW TO PLAY");
    UiTemplate::TextChild(*body, "Line1", {0, 260}, {840, 200}, "Each tap on an ice block spends one pickaxe.");
    UiTemplate::TextChild(*body, "Line2", {0, 40}, {840, 200}, "Uncover a whole trinket to hang it on the tree.");
    UiTemplate::TextChild(*body, "Line3", {0, -180}, {840, 200}, "Find every trinket of a board to win its stage.");
    auto* animator = body->AddComponent<platform::Animator>();
    animator->SetRuntimeAnimatorController(RulesAnimation());
    // Without this ref OnEnable would take the length as 0 and show the close button with no wait.
    popup->animator = animator;
    KitButton* close = UiTemplate::KitButtonChild(*body, "BtnClose", {410, 600}, {110, 110}, "X");
    // The group added next sits on the button's own object, so its alpha fades the X and its label
    // while the panel and the rules stay fully visible.
    popup->btnClose = close;
    // The close button fades in once the rules have played.
    popup->canvasGroup = close->gameObject().AddComponent<platform::CanvasGroup>();
    L::Apply(root, {
        L::Fill("", {0, 0}, L::Colored(P::Dim)),
        L::Paint("Panel", L::Colored(P::Backdrop)),
        L::Paint("Panel/Title", L::Label(80)),
        L::Paint("Panel/Line1", L::Label(52)),
        L::Paint("Panel/Line2", L::Label(52)),
        L::Paint("Panel/Line3", L::Label(52)),
        L::Paint("Panel/BtnClose", L::Colored(P::Close)),
        L::Paint("Panel/BtnClose/TxtBtnClose", L::Label(64)),
    });
    root.SetActive(false);
}

// The shared seasonal builder makes the layout; this function only hands the parts to the popup's
// refs.
void BuildQuitPopup(platform::GameObject& root) {
    auto* popup = root.AddComponent<WinterTrinketsEndQuitPopup>();
    const SeasonalQuitPopupParts parts = BuildSeasonalQuitPopup(root, "TIME IS UP!", UiPalette::Backdrop);
    // OnShow rewrites this text with the current pickaxe count at each showing.
    popup->txtPickaxesAmount = parts.pickaxesAmount;
    popup->btnClose = parts.close;
    // Close and stay are separate buttons with one outcome: the popup binds both to OnStay.
    popup->btnStay = parts.stay;
    popup->btnQuit = parts.quit;
}

}  // namespace

// TemplateName is also the name to push the popup by, so registration and push cannot drift apart.
// The builder goes in as a function pointer, and UiTemplate decides when to run it.
void WinterTrinketsUnlockPopup::RegisterTemplates() { UiTemplate::RegisterOnce(TemplateName, &BuildUnlockPopup); }

void WinterTrinketsTutorialPopup::RegisterTemplates() { UiTemplate::RegisterOnce(TemplateName, &BuildTutorialPopup); }

void WinterTrinketsEndQuitPopup::RegisterTemplates() { UiTemplate::RegisterOnce(TemplateName, &BuildQuitPopup); }
