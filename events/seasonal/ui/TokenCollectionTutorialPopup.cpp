// The token collection's help: latched while its one animation plays, then its close shows.
#include "events/seasonal/ui/TokenCollectionTutorialPopup.h"

#include <utility>

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "ui_kit/kit/KitButton.h"

// OnShow raises isClicked and starts ShowClose, which waits, lowers the flag and reveals the
// button bound here; OnClose raises it again before hiding, so a second tap does nothing.
void TokenCollectionTutorialPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &TokenCollectionTutorialPopup::OnClose);
}

void TokenCollectionTutorialPopup::OnDestroy() { hookClose_.Unbind(); }

void TokenCollectionTutorialPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // Latched until the close button shows: a tap through the opening does not close it.
    isClicked = true;
    if (KitButton* close = btnClose.Get()) close->gameObject().SetActive(false);
    // A routine left from an earlier showing would lower the flag and reveal the button before
    // this showing's wait is over.
    if (showCloseCoroutine.IsRunning()) StopCoroutine(showCloseCoroutine);
    showCloseCoroutine = StartCoroutine(ShowClose());
}

platform::Routine TokenCollectionTutorialPopup::ShowClose() {
    co_await platform::WaitForNextFrame{};
    // With the shipped state of 1.5 seconds the button appears about that long after the first
    // frame; without an animator, or with a zero length, right after that frame.
    if (platform::Animator* anim = animator.Get()) {
        const float length = anim->GetCurrentAnimatorStateInfo(0).length;
        if (length > 0.f) co_await platform::WaitForSeconds{length};
    }
    isClicked = false;
    if (KitButton* close = btnClose.Get()) close->gameObject().SetActive(true);
    showCloseCoroutine = {};
}

void TokenCollectionTutorialPopup::OnClose() {
    if (isClicked) return;
    isClicked = true;
    Hide();
}

// Turns false as soon as OnClose accepts a tap, even if the button is still active.
bool TokenCollectionTutorialPopup::IsCloseShown() const {
    const KitButton* close = btnClose.Get();
    return close && close->gameObject().activeInHierarchy() && !isClicked;
}
