/*
 * Keeps the close button hidden while a coroutine waits out the animation, then arms the press
 * guard and reveals the button.
 */
#include "events/nightmare/ui/NightmareTutorialPopup.h"

#include <utility>

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "ui_kit/kit/KitButton.h"

void NightmareTutorialPopup::Awake() {
    if (KitButton* close = btnClose.Get()) close->OnClicked.Add(this, &NightmareTutorialPopup::OnClose);
}

void NightmareTutorialPopup::OnDestroy() {
    if (KitButton* close = btnClose.Get()) close->OnClicked.Remove(this, &NightmareTutorialPopup::OnClose);
}

void NightmareTutorialPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    SetCloseVisible(false);
    // A second show during the wait would otherwise leave two routines, and the older one could
    // reveal the button early.
    if (_showCloseRoutine) StopCoroutine(_showCloseRoutine);
    _showCloseRoutine = StartCoroutine(ShowCloseAfterAnimation());
}

void NightmareTutorialPopup::OnDisable() {
    // Routines stop with the object; the handle must not outlive them.
    _showCloseRoutine = platform::RoutineHandle();
}

void NightmareTutorialPopup::SetCloseVisible(bool visible) {
    if (KitButton* close = btnClose.Get()) close->gameObject().SetActive(visible);
}

platform::Routine NightmareTutorialPopup::ShowCloseAfterAnimation() {
    // Gives the animator a frame to enter its state before the length is read. With no animator or
    // a zero length, the button appears right after this frame.
    co_await platform::WaitForNextFrame{};
    if (platform::Animator* states = animator.Get()) {
        const float length = states->GetCurrentAnimatorStateInfo(0).length;
        // Game time, as the animation itself runs.
        if (length > 0.f) co_await platform::WaitForSeconds{length};
    }
    // Cleared together with the reveal, so a press from the previous showing stays blocking until
    // then.
    _isClicked = false;
    SetCloseVisible(true);
    _showCloseRoutine = platform::RoutineHandle();
}

void NightmareTutorialPopup::OnClose() {
    if (_isClicked) return;
    _isClicked = true;
    Hide();
}
