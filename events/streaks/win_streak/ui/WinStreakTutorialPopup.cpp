/*
 * Builds the two templates of the win-streak explanation popup and runs each showing of it. One
 * builder makes both templates and fills the popup's button and animator refs, which the popup's
 * own methods then work with. A showing takes the tap latch, hides Close and plays the
 * explanation; a delayed callback later frees the latch and brings Close back. OnClose acts only
 * while the latch is free.
 */
#include "events/streaks/win_streak/ui/WinStreakTutorialPopup.h"

#include <memory>

#include "events/streaks/win_streak/WinStreakPopupNames.h"
#include "framework/util/CoroutineUtils.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// Names the state both when the controller is built and when OnShow plays it, so the two uses must
// stay the same.
constexpr const char* kExplainState = "WinStreak_Tutorial";

// One explanation state, played once; its length is how long Close stays hidden.
std::shared_ptr<const platform::RuntimeAnimatorController> ExplainAnimation() {
    using D = platform::AnimatorControllerDescription;
    // Created on the first call and kept for the whole run, so both templates share one
    // controller.
    static const auto controller = [] {
        D d;
        d.name = "WinStreakTutorial";
        d.layers = {D::Layer({D::State::WithLength(kExplainState, 1.5f)})};
        return platform::RuntimeAnimatorController::Create(d);
    }();
    return controller;
}

void BuildTutorialPopup(platform::GameObject& root, const char* title) {
    auto* popup = root.AddComponent<WinStreakTutorialPopup>();
    platform::GameObject* body = UiTemplate::Child(root, "Panel", {0, 0}, {940, 1200});
    UiTemplate::TextChild(*body, "Title", {0, 480}, {800, 140}, title);
    UiTemplate::TextChild(*body, "Line1", {0, 220}, {840, 200}, "Every level you win in a row moves the fish up.");
    UiTemplate::TextChild(*body, "Line2", {0, 0}, {840, 200}, "Reach a star to open its chest.");
    UiTemplate::TextChild(*body, "Line3", {0, -220}, {840, 200}, "Lose and you fall back to the last checkpoint.");
    auto* animator = body->AddComponent<platform::Animator>();
    animator->SetRuntimeAnimatorController(ExplainAnimation());
    popup->animator = animator;
    popup->btnClose = UiTemplate::KitButtonChild(*body, "BtnClose", {400, 540}, {110, 110}, "X");

    using L = UiLayout;
    using P = UiPalette;
    // The paths are the child names given above, joined by slashes; renaming a child means
    // changing its path here too.
    L::Apply(root, {
        L::Fill("", {0, 0}, L::Colored(P::Dim)),
        L::Paint("Panel", L::Colored(P::Bar)),
        L::Paint("Panel/Title", L::Label(84)),
        L::Paint("Panel/Line1", L::Label(52)),
        L::Paint("Panel/Line2", L::Label(52)),
        L::Paint("Panel/Line3", L::Label(52)),
        L::Paint("Panel/BtnClose", L::Colored(P::Close)),
    });
    root.SetActive(false);
}

}  // namespace

void WinStreakTutorialPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(WinStreakPopupNames::Tutorial,
                             [](platform::GameObject& root) { BuildTutorialPopup(root, "HOW IT WORKS"); });
    UiTemplate::RegisterOnce(WinStreakPopupNames::TutorialHalloween,
                             [](platform::GameObject& root) { BuildTutorialPopup(root, "SPOOKY STREAK"); });
}

// Hooks the button that btnClose holds at this moment; one assigned later would not be hooked.
void WinStreakTutorialPopup::Awake() { hookClose_.Bind(btnClose.Get(), this, &WinStreakTutorialPopup::OnClose); }

void WinStreakTutorialPopup::OnDestroy() { hookClose_.Unbind(); }

void WinStreakTutorialPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // Latched until the explanation has played: a tap on the hidden button cannot close early.
    _isClicked = true;
    KitButton* close = btnClose.Get();
    if (close) close->gameObject().SetActive(false);
    // Stays 0 without an animator, so Close then waits for no explanation.
    float length = 0.f;
    if (platform::Animator* anim = animator.Get()) {
        anim->Play(kExplainState, 0, 0.f);
        length = anim->GetCurrentAnimatorStateInfo(0).length;
    }
    // Shown a frame after the explanation's last one, so the button never covers its end.
    platform::Ref<KitButton> closeRef = close;
    // The button is looked up again through its ref when the wait ends, as it may be gone by then.
    // The latch is freed even without a button.
    CoroutineUtils::WaitInvoke(this, length, [this, closeRef] {
        CoroutineUtils::WaitNextFrame(this, [this, closeRef] {
            // Freed before the button appears, so the first tap on the visible button counts.
            _isClicked = false;
            if (KitButton* button = closeRef.Get()) button->gameObject().SetActive(true);
        });
    });
}

// The latch is taken before Hide, so a second tap while the popup is going away does nothing. Only
// the delayed step of the next OnShow frees it again.
void WinStreakTutorialPopup::OnClose() {
    if (_isClicked) return;
    _isClicked = true;
    Hide();
}
