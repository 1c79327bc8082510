/*
 * Shows the candy event's explanation and holds back its close button until the animation has run
 * its length. Each enable hides the button and starts a fresh wait, which reveals it at the end.
 * Each show clears the flag that makes repeated close taps count once.
 */
#include "events/streaks/season_pass/ui/HalloweenTutorialPopup.h"

#include <utility>

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "ui_kit/kit/KitButton.h"

void HalloweenTutorialPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &HalloweenTutorialPopup::OnClose);
}

void HalloweenTutorialPopup::OnDestroy() {
    hookClose_.Unbind();
}

void HalloweenTutorialPopup::OnEnable() {
    if (KitButton* close = btnClose.Get()) close->gameObject().SetActive(false);
    // A wait left from an earlier enable would reveal the button too early.
    if (showClose_.IsRunning()) StopCoroutine(showClose_);
    showClose_ = StartCoroutine(ShowClose());
}

void HalloweenTutorialPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    isClicked = false;
}

platform::Routine HalloweenTutorialPopup::ShowClose() {
    // The animator needs a frame to enter its state before the length can be read.
    co_await platform::WaitForNextFrame{};
    if (platform::Animator* anim = animator.Get()) {
        const float length = anim->GetCurrentAnimatorStateInfo(0).length;
        // Without an animator or a length, the button appears after that one frame, so the popup
        // can still be closed.
        if (length > 0.f) co_await platform::WaitForSeconds{length};
    }
    if (KitButton* close = btnClose.Get()) close->gameObject().SetActive(true);
    showClose_ = {};
}

void HalloweenTutorialPopup::OnClose() {
    if (isClicked) return;
    isClicked = true;
    Hide();
}
