// The templates of the nightmare lose, start and tutorial popups, on the portrait reference
// (1080 x 1920): a dimmed backdrop and a panel with the popup's parts.
#include <memory>

#include "events/nightmare/ui/NightmareLosePopup.h"
#include "events/nightmare/ui/NightmarePopupParts.h"
#include "events/nightmare/ui/NightmareStartPopup.h"
#include "events/nightmare/ui/NightmareTutorialPopup.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;
using L = UiLayout;
using P = UiPalette;
using Ui = UiTemplate;
using NightmarePopupParts::Label;
using NightmarePopupParts::Panel;

// The lose animation: a short intro, then its idle loop.
constexpr float kLoseStartSeconds = 1.f;
// Stands for the length of one pass of the idle clip, which NightmareSpineIntro plays after the
// start clip.
constexpr float kLoseIdleSeconds = 2.f;
// The tutorial's explanation, played once when the popup shows.
constexpr float kTutorialSeconds = 1.5f;

// The asset is built by the lambda on the first call and kept in a function-local static, so each
// lose popup made from the template shares one skeleton description instead of creating its own.
std::shared_ptr<platform::SkeletonDataAsset> LoseSkeleton() {
    static const std::shared_ptr<platform::SkeletonDataAsset> asset = [] {
        platform::SkeletonDescription description;
        description.name = "NightmareLose";
        description.width = 800;
        description.height = 600;
        // The clip names must match loseStartAnimation and loseIdleAnimation of
        // NightmareLosePopup, whose defaults are "Start" and "Idle". Renaming one here without the
        // other leaves the popup asking for a clip the skeleton does not have.
        description.animations = {{"Start", kLoseStartSeconds}, {"Idle", kLoseIdleSeconds}};
        return platform::SkeletonDataAsset::Create(description);
    }();
    return asset;
}

// Builds the lose popup under root and fills the references that NightmareLosePopup reads when it
// is shown: the skeleton, the bar's fill, the percentage text and the home button.
void BuildLosePopup(GameObject& root) {
    auto* popup = root.AddComponent<NightmareLosePopup>();
    GameObject& panel = Panel(root, {960, 1300});

    GameObject* art = Ui::Child(panel, "LoseSkeleton", {0, 260}, {800, 600});
    auto* skeleton = art->AddComponent<platform::SkeletonGraphic>();
    skeleton->SetSkeletonDataAsset(LoseSkeleton());
    // The art is only decoration, so it takes no pointer events.
    skeleton->SetRaycastTarget(false);
    // Unscaled time matches the bar's tween, so the animation and the bar both keep moving while
    // the game's time scale is zero.
    skeleton->SetUnscaledTime(true);
    popup->loseSkeleton = skeleton;

    Label(panel, "Title", {0, 560}, {800, 110}, "NIGHTMARE FAILED", 80);
    GameObject* bar = Ui::Child(panel, "ProgressBar", {0, -120}, {700, 60});
    L::Apply(*bar, L::Paint("", L::Colored(P::Bar)));
    // The fill has the full size of its track and is cut by its fill amount, not resized: at 0.46
    // it shows 0.46 * 700 = 322 units of the width.
    auto* fill = Ui::Child(*bar, "Fill", {0, 0}, {700, 60})->AddComponent<platform::Image>();
    fill->SetType(platform::Image::Type::Filled);
    fill->SetFillMethod(platform::Image::FillMethod::Horizontal);
    // Empty until RefreshUI starts the tween. Without a GameManager RefreshUI returns early, and a
    // fresh popup keeps this empty bar and the "0%" text below.
    fill->SetFillAmount(0.f);
    L::Apply(fill->gameObject(), L::Paint("", L::Colored(P::Heart)));
    popup->imgProgress = fill;
    // Added after Fill, so the percentage is drawn over the bar's colour.
    popup->txtProgress = Label(*bar, "TxtProgress", {0, 0}, {300, 60}, "0%", 44);
    // Placed off centre on purpose: the popup centres its only button on its anchor.
    popup->btnHome = Ui::KitButtonChild(panel, "BtnHome", {-200, -480}, {360, 130}, "Home");
    L::Apply(popup->btnHome->gameObject(), L::Paint("", L::Colored(P::Secondary)));

    // Pushed popups start hidden; the framework shows them.
    root.SetActive(false);
}

// Same scheme as the lose popup: the component goes on root, the visible parts go under the panel,
// and the message and both buttons are stored in the component's fields.
void BuildStartPopup(GameObject& root) {
    auto* popup = root.AddComponent<NightmareStartPopup>();
    GameObject& panel = Panel(root, {960, 1100});
    // The title comes from NightmareTutorialPopup, so changing the text there changes both popups.
    Label(panel, "Title", {0, 440}, {800, 110}, NightmareTutorialPopup::TitleText, 80);
    popup->txtMessage = Label(panel, "TxtMessage", {0, 80}, {820, 360},
                              "Beat nightmare levels, collect tokens and climb the leaderboard for great rewards!",
                              50);
    popup->btnStart = Ui::KitButtonChild(panel, "BtnStart", {0, -380}, {420, 140}, "Start");
    L::Apply(popup->btnStart->gameObject(), L::Paint("", L::Colored(P::Play)));
    popup->btnClose = Ui::KitButtonChild(panel, "BtnClose", {400, 470}, {100, 100}, "X");
    L::Apply(popup->btnClose->gameObject(), L::Paint("", L::Colored(P::Close)));
    // Hidden as the last step, once the parts exist and the fields are set.
    root.SetActive(false);
}

// Builds the tutorial: a title, three steps of text, and an animator whose single state gives the
// popup a duration to wait for.
void BuildTutorialPopup(GameObject& root) {
    using Desc = platform::AnimatorControllerDescription;
    auto* popup = root.AddComponent<NightmareTutorialPopup>();
    GameObject& panel = Panel(root, {960, 1400});
    Label(panel, "Title", {0, 600}, {800, 110}, NightmareTutorialPopup::TitleText, 80);
    GameObject* steps = Ui::Child(panel, "Steps", {0, -40}, {880, 1000});
    // The steps sit 280 units apart (320, 40, -240). With boxes 200 high that leaves a gap of 80,
    // so a longer text has to fit its box or the spacing must grow.
    Label(*steps, "TxtStep1", {0, 320}, {820, 200}, NightmareTutorialPopup::Step1Text, 56);
    Label(*steps, "TxtStep2", {0, 40}, {820, 200}, NightmareTutorialPopup::Step2Text, 56);
    Label(*steps, "TxtStep3", {0, -240}, {820, 200}, NightmareTutorialPopup::Step3Text, 56);
    // The close button waits for this state, so the three steps are read first.
    auto* animator = root.AddComponent<platform::Animator>();
    Desc desc;
    // One layer with one state, described only by its name and its length of 1.5 seconds. Changing
    // kTutorialSeconds changes how long the close button is held back.
    desc.layers = {Desc::Layer({Desc::State::WithLength("Explain", kTutorialSeconds)})};
    animator->SetRuntimeAnimatorController(platform::RuntimeAnimatorController::Create(desc));
    popup->animator = animator;
    popup->btnClose = Ui::KitButtonChild(panel, "BtnClose", {400, 620}, {100, 100}, "X");
    L::Apply(popup->btnClose->gameObject(), L::Paint("", L::Colored(P::Close)));
    root.SetActive(false);
}

}  // namespace

// These three calls tie each popup's TemplateName to its builder. The builder is passed as a
// function, not called here.
void NightmareLosePopup::RegisterTemplates() { UiTemplate::RegisterOnce(TemplateName, BuildLosePopup); }
void NightmareStartPopup::RegisterTemplates() { UiTemplate::RegisterOnce(TemplateName, BuildStartPopup); }
void NightmareTutorialPopup::RegisterTemplates() { UiTemplate::RegisterOnce(TemplateName, BuildTutorialPopup); }
