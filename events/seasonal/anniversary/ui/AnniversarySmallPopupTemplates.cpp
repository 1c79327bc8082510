// The templates of the anniversary's small popups: the start, end and quit popups and the rules.
#include <memory>

#include "events/seasonal/anniversary/ui/AnniversaryEndPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryEndQuitPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryStartPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryTutorialFlow.h"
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

// The start, end and rules builders hang their content on this child, and its name is the first
// part of the "Panel/..." paths they pass to L::Apply. Renaming it means changing those paths as
// well.
platform::GameObject* Panel(platform::GameObject& root, platform::Vector2 size) {
    return UiTemplate::Child(root, "Panel", {0, 0}, size);
}

// AnniversaryStartPopup::Awake binds its click hooks to btnClose and btnStartPlay, so a button
// added here also needs a ref on the component and a hook there. The close button follows the
// panel's size: its centre lies 60 in from the right edge and 50 below the top, so a 900 x 1100
// panel gives 450 - 60 = 390 and 550 - 50 = 500.
void BuildStartPopup(platform::GameObject& root) {
    auto* popup = root.AddComponent<AnniversaryStartPopup>();
    platform::GameObject* body = Panel(root, {900, 1100});
    UiTemplate::TextChild(*body, "Title", {0, 430}, {800, 140}, "HAPPY ANNIVERSARY");
    UiTemplate::TextChild(*body, "Line1", {0, 160}, {800, 200}, "Win levels to earn pickaxes.");
    UiTemplate::TextChild(*body, "Line2", {0, -60}, {800, 200}, "Break the ice to find the gifts of each stage.");
    popup->btnClose = UiTemplate::KitButtonChild(*body, "BtnClose", {390, 500}, {110, 110}, "X");
    popup->btnStartPlay = UiTemplate::KitButtonChild(*body, "BtnStartPlay", {0, -400}, {480, 150}, "Play");
    // The layout is applied after the children exist because its entries address them by path. A
    // button's caption is named "Txt" plus the button's name, as in "BtnClose/TxtBtnClose", so
    // renaming a button changes two entries.
    L::Apply(root, {
        L::Fill("", {0, 0}, L::Colored(P::Dim)),
        L::Paint("Panel", L::Colored(P::Heart)),
        L::Paint("Panel/Title", L::Label(80)),
        L::Paint("Panel/Line1", L::Label(52)),
        L::Paint("Panel/Line2", L::Label(52)),
        L::Paint("Panel/BtnClose", L::Colored(P::Close)),
        L::Paint("Panel/BtnClose/TxtBtnClose", L::Label(64)),
        L::Paint("Panel/BtnStartPlay", L::Colored(P::Play)),
        L::Paint("Panel/BtnStartPlay/TxtBtnStartPlay", L::Label(64)),
    });
    // The template is left inactive once its children, refs and styles are in place.
    root.SetActive(false);
}

// Built like the start popup on a panel 100 lower, which moves the close button to 500 - 50 = 450.
// Both buttons lead to actions that the opener hands to AnniversaryEndPopup::Init.
void BuildEndPopup(platform::GameObject& root) {
    auto* popup = root.AddComponent<AnniversaryEndPopup>();
    platform::GameObject* body = Panel(root, {900, 1000});
    UiTemplate::TextChild(*body, "Title", {0, 380}, {800, 140}, "THE ANNIVERSARY IS OVER");
    UiTemplate::TextChild(*body, "Line1", {0, 100}, {800, 240}, "Thank you for celebrating with us!");
    popup->btnClose = UiTemplate::KitButtonChild(*body, "BtnClose", {390, 450}, {110, 110}, "X");
    popup->btnContinue = UiTemplate::KitButtonChild(*body, "BtnContinue", {0, -350}, {480, 150}, "Continue");
    L::Apply(root, {
        L::Fill("", {0, 0}, L::Colored(P::Dim)),
        L::Paint("Panel", L::Colored(P::Heart)),
        L::Paint("Panel/Title", L::Label(72)),
        L::Paint("Panel/Line1", L::Label(52)),
        L::Paint("Panel/BtnClose", L::Colored(P::Close)),
        L::Paint("Panel/BtnClose/TxtBtnClose", L::Label(64)),
        L::Paint("Panel/BtnContinue", L::Colored(P::Play)),
        L::Paint("Panel/BtnContinue/TxtBtnContinue", L::Label(64)),
    });
    root.SetActive(false);
}

// The shared seasonal layout creates the parts; only the title and the colour are chosen here. The
// four returned parts must reach the component's refs, since Awake binds the three buttons and
// OnShow writes the pickaxe balance into the text.
void BuildQuitPopup(platform::GameObject& root) {
    auto* popup = root.AddComponent<AnniversaryEndQuitPopup>();
    const SeasonalQuitPopupParts parts = BuildSeasonalQuitPopup(root, "LEAVE THE PARTY?", UiPalette::Heart);
    popup->txtPickaxesAmount = parts.pickaxesAmount;
    popup->btnClose = parts.close;
    popup->btnStay = parts.stay;
    popup->btnQuit = parts.quit;
}

// One explanation state, played from each showing; its length is how long Close stays hidden.
std::shared_ptr<const platform::RuntimeAnimatorController> ExplainAnimation() {
    using D = platform::AnimatorControllerDescription;
    // A function-local static is initialised once, on the first call, so the popups built later
    // share this one const controller.
    static const auto controller = [] {
        D d;
        d.name = "AnniversaryTutorial";
        // The state has to stay on the first layer: AnniversaryTutorialPopup::OnShow asks the
        // animator for the state of layer 0 and waits for its length.
        d.layers = {D::Layer({D::State::WithLength(AnniversaryTutorialPopup::ExplainState,
                                                   AnniversaryTutorialPopup::ExplainSeconds)})};
        return platform::RuntimeAnimatorController::Create(d);
    }();
    return controller;
}

// The 940 x 1300 panel puts the close button at 470 - 60 = 410 and 650 - 50 = 600.
void BuildTutorialPopup(platform::GameObject& root) {
    auto* popup = root.AddComponent<AnniversaryTutorialPopup>();
    platform::GameObject* body = Panel(root, {940, 1300});
    UiTemplate::TextChild(*body, "Title", {0, 540}, {820, 140}, "HOW TO PLAY");
    UiTemplate::TextChild(*body, "Line1", {0, 260}, {840, 200}, "Each tap on an ice block spends one pickaxe.");
    UiTemplate::TextChild(*body, "Line2", {0, 40}, {840, 200}, "Uncover a whole gift to collect it.");
    UiTemplate::TextChild(*body, "Line3", {0, -180}, {840, 200},
                          "Collect every gift of a board to open its stage reward.");
    // OnShow reaches the animator through popup->animator. Without that ref it takes the length as
    // 0 and shows the close button at once.
    auto* animator = body->AddComponent<platform::Animator>();
    animator->SetRuntimeAnimatorController(ExplainAnimation());
    popup->animator = animator;
    // The button is kept in a local because its object also gets the canvas group. OnShow hides
    // the button's object and sets the group's alpha to 0, and ShowClose reverses both, so the two
    // refs must point at the same object.
    KitButton* close = UiTemplate::KitButtonChild(*body, "BtnClose", {410, 600}, {110, 110}, "X");
    popup->btnClose = close;
    // The close button fades in once the explanation has played.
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

}  // namespace

// The builders are local to this file, so the four registrations have to stand here too. Each one
// ties a builder to the TemplateName of its popup class.
void AnniversaryStartPopup::RegisterTemplates() { UiTemplate::RegisterOnce(TemplateName, &BuildStartPopup); }

void AnniversaryEndPopup::RegisterTemplates() { UiTemplate::RegisterOnce(TemplateName, &BuildEndPopup); }

void AnniversaryEndQuitPopup::RegisterTemplates() { UiTemplate::RegisterOnce(TemplateName, &BuildQuitPopup); }

void AnniversaryTutorialPopup::RegisterTemplates() { UiTemplate::RegisterOnce(TemplateName, &BuildTutorialPopup); }
