/*
 * Builds the four explanation popups in code and times their close button. The templates share one
 * layout and one animation and differ in colour and, for two of them, in component class. Each
 * showing hides the button and starts a routine that waits for the animation's length before
 * letting the player close. The same routine clears the click flag, so a showing accepts one
 * close.
 */
#include "events/streaks/season_pass/ui/MasterPassTutorialPopup.h"

#include <string>
#include <utility>

#include "events/streaks/season_pass/MasterPassService.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizedText.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// One explanation state, played once from each showing; its length is how long Close stays hidden.
std::shared_ptr<const platform::RuntimeAnimatorController> ExplainAnimation() {
    using D = platform::AnimatorControllerDescription;
    // Built on first use and kept, so the animators of all four templates share one immutable
    // controller.
    static const auto controller = [] {
        D d;
        d.name = "MasterPassTutorial";
        d.layers = {D::Layer({D::State::WithLength(MasterPassTutorialPopup::ExplainState,
                                                   MasterPassTutorialPopup::ExplainSeconds)})};
        return platform::RuntimeAnimatorController::Create(d);
    }();
    return controller;
}

template <class Popup>
void BuildTutorialPopup(platform::GameObject& root, platform::Color color) {
    // The fields set below are inherited from the base popup, so one builder serves the subclasses
    // too.
    auto* popup = root.AddComponent<Popup>();
    platform::GameObject* body = UiTemplate::Child(root, "Panel", {0, 0}, {940, 1300});
    popup->txtActivate = UiTemplate::TextChild(*body, "TxtActivate", {0, 540}, {820, 140}, "");
    UiTemplate::TextChild(*body, "Line1", {0, 260}, {840, 200}, "Win levels to earn tokens and climb the stages.");
    UiTemplate::TextChild(*body, "Line2", {0, 40}, {840, 200}, "Every stage opens a free reward to claim.");
    UiTemplate::TextChild(*body, "Line3", {0, -180}, {840, 200},
                          "Activate the pass for the premium rewards and the bonus bank.");
    auto* animator = body->AddComponent<platform::Animator>();
    animator->SetRuntimeAnimatorController(ExplainAnimation());
    popup->animator = animator;
    popup->btnClose = UiTemplate::KitButtonChild(*body, "BtnClose", {410, 600}, {110, 110}, "X");

    using L = UiLayout;
    using P = UiPalette;
    L::Apply(root, {
        L::Fill("", {0, 0}, L::Colored(P::Dim)),
        L::Paint("Panel", L::Colored(color)),
        L::Paint("Panel/TxtActivate", L::Label(80)),
        L::Paint("Panel/Line1", L::Label(52)),
        L::Paint("Panel/Line2", L::Label(52)),
        L::Paint("Panel/Line3", L::Label(52)),
        L::Paint("Panel/BtnClose", L::Colored(P::Close)),
        L::Paint("Panel/BtnClose/TxtBtnClose", L::Label(64)),
    });
    root.SetActive(false);
}

}  // namespace

void MasterPassTutorialPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        BuildTutorialPopup<MasterPassTutorialPopup>(root, UiPalette::Backdrop);
    });
    UiTemplate::RegisterOnce(FestiveTemplateName, [](platform::GameObject& root) {
        BuildTutorialPopup<MasterPassTutorialPopup>(root, UiPalette::Heart);
    });
    UiTemplate::RegisterOnce(HalloweenTemplateName, [](platform::GameObject& root) {
        BuildTutorialPopup<HalloweenPassTutorialPopup>(root, UiPalette::PlayHard);
    });
    UiTemplate::RegisterOnce(SummerTemplateName, [](platform::GameObject& root) {
        BuildTutorialPopup<SummerPassTutorialPopup>(root, UiPalette::Primary);
    });
}

MasterPassTutorialPopup::MasterPassTutorialPopup() = default;
// Defaulted here and not in the header because the unique_ptr needs the complete LocalizedText
// type to delete it.
MasterPassTutorialPopup::~MasterPassTutorialPopup() = default;

void MasterPassTutorialPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &MasterPassTutorialPopup::OnClickClose);
    titleLocalized_ = TMPLocalizeUtils::BindParamTerm(txtActivate.Get(), TitleTerm);
}

void MasterPassTutorialPopup::OnDestroy() { hookClose_.Unbind(); }

void MasterPassTutorialPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    if (KitButton* close = btnClose.Get()) close->gameObject().SetActive(false);
    // A wait left from an earlier showing would reveal the button too soon: reopened 1 s into a
    // 2.5 s wait, it would appear after 1.5 s.
    if (showCloseCoroutine.IsRunning()) StopCoroutine(showCloseCoroutine);
    showCloseCoroutine = StartCoroutine(ShowClose());
    // Run on each showing, not once in Awake, so the title can follow the pass running at that
    // time.
    if (titleLocalized_) MasterPassService::LocalizePass(titleLocalized_.get());
}

platform::Routine MasterPassTutorialPopup::ShowClose() {
    // The animator needs a frame to enter its state before the length read below is meaningful.
    co_await platform::WaitForNextFrame{};
    if (platform::Animator* anim = animator.Get()) {
        const float length = anim->GetCurrentAnimatorStateInfo(0).length;
        // Without an animator, or with a zero length, the button shows after that single frame;
        // with the built state it takes one frame plus 2.5 s.
        if (length > 0.f) co_await platform::WaitForSeconds{length};
    }
    isClicked = false;
    if (KitButton* close = btnClose.Get()) close->gameObject().SetActive(true);
    showCloseCoroutine = {};
}

void MasterPassTutorialPopup::OnClickClose() {
    // Ignores further taps while the hide is animating; the flag stays set until ShowClose clears
    // it in the next showing.
    if (isClicked) return;
    isClicked = true;
    Hide();
}
