/*
 * Switches an offer step between its locked, unlocked and completed looks and runs the animated
 * unlock. SetLockedState jumps straight to a look, while UpdateLockedState starts
 * PlayUnlockAnimation for the unlocked one. That routine waits for a delay and for the popup,
 * triggers the animator and the sound, then fades and hides the locked button so that the unlocked
 * one remains. Because time passes at its waits, objects are held through Ref and fetched again
 * afterwards.
 */
#include "ui_kit/widgets/LockButtonContainer.h"

#include "framework/util/TMPLocalizeUtils.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/widgets/IAPPriceFormatter.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

platform::Text* FirstText(KitButton* button) {
    return button ? button->gameObject().GetComponentInChildren<platform::Text>(true) : nullptr;
}

void SetInteractable(KitButton* button, bool interactable) {
    if (!button) return;
    if (platform::Button* ui = button->UiButton()) ui->SetInteractable(interactable);
}

void SetShown(KitButton* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

bool PurchaseSuccessShowing() {
    // The function is tested before the call because calling an empty std::function throws.
    return LockButtonContainer::isPurchasePopupShowing && LockButtonContainer::isPurchasePopupShowing();
}

}  // namespace

void LockButtonContainer::Awake() {
    lockedTMP = FirstText(lockedButton.Get());
    unlockedTMP = FirstText(unlockedButton.Get());
    if (!lockedTMP) platform::Debug::LogError("lockedTMP not found");
    if (!unlockedTMP) platform::Debug::LogError("unlockedTMP not found");
    if (auto* locked = lockedButton.Get()) {
        locked->OnClicked.Add(this, &LockButtonContainer::OnLockedPressed);
        // Remembers the button that got the handler, so OnDestroy unsubscribes from that one even
        // if the public lockedButton is pointed elsewhere later.
        listenedLocked_ = locked;
    }
}

void LockButtonContainer::OnDestroy() {
    if (auto* locked = listenedLocked_.Get()) locked->OnClicked.Remove(this, &LockButtonContainer::OnLockedPressed);
}

void LockButtonContainer::Show(bool locked, bool unlocked, bool tickShown) {
    SetShown(lockedButton.Get(), locked);
    SetShown(unlockedButton.Get(), unlocked);
    if (auto* t = tick.Get()) t->SetActive(tickShown);
}

void LockButtonContainer::SetLockedState(LockButtonState state) {
    // The unlock routine leaves the locked button non-interactable, so a direct change of state
    // has to turn it back on.
    SetInteractable(unlockedButton.Get(), true);
    SetInteractable(lockedButton.Get(), true);
    switch (state) {
        case LockButtonState::Locked: Show(true, false, false); break;
        case LockButtonState::Unlocked: Show(false, true, false); break;
        case LockButtonState::Completed: Show(false, false, true); break;
    }
}

void LockButtonContainer::UpdateLockedState(LockButtonState state) {
    switch (state) {
        case LockButtonState::Locked: Show(true, false, false); break;
        case LockButtonState::Unlocked:
            Show(true, true, false);
            // One unlock at a time: a second change restarts it rather than running two.
            StopCoroutine(unlock_);
            if (isActiveAndEnabled()) unlock_ = StartCoroutine(PlayUnlockAnimation());
            break;
        case LockButtonState::Completed: Show(false, false, true); break;
    }
}

platform::Routine LockButtonContainer::PlayUnlockAnimation() {
    // The popup is checked only after the delay, so one that opens within that first second still
    // holds the animation back.
    co_await platform::WaitForSeconds{UnlockDelaySeconds};
    platform::WaitWhile popupOpen{[] { return PurchaseSuccessShowing(); }};
    co_await popupOpen;

    KitButton* locked = lockedButton.Get();
    SetInteractable(locked, false);
    platform::Animator* animator = lockAnimator.Get();
    if (animator) animator->SetTrigger(ShakeThenUnlock);
    if (auto* audio = SettingManager::Find()) audio->PlaySound(EnumAudio::chain_offer_unlock, UnlockSoundDelaySeconds);

    if (animator) {
        const float giveUpAt = platform::Time::time() + StateEnterTimeoutSeconds;
        // The predicate runs on later frames, so it keeps a Ref instead of the raw pointer; a
        // destroyed animator ends the wait.
        platform::Ref<platform::Animator> watched(animator);
        platform::WaitUntil entered{[watched, giveUpAt] {
            platform::Animator* a = watched.Get();
            return !a || a->GetCurrentAnimatorStateInfo(0).IsName(ShakeThenUnlock) || platform::Time::time() >= giveUpAt;
        }};
        co_await entered;
        animator = watched.Get();
        // The wait can end by entry, timeout or loss of the animator, so the state is tested again
        // before its length is used.
        if (animator && animator->GetCurrentAnimatorStateInfo(0).IsName(ShakeThenUnlock)) {
            // A state 1.2 s long gives a wait of 0.9 s; the 0.2 s fade then ends about 0.1 s
            // before the state. At 0.3 s or less the fade starts with no wait.
            const float wait = animator->GetCurrentAnimatorStateInfo(0).length - StateTailSeconds;
            if (wait > 0.f) co_await platform::WaitForSeconds{wait};
        } else if (animator) {
            platform::Debug::LogWarning("LockButtonContainer: the animator never entered \"shakeThenUnlock\"");
        }
    }

    locked = lockedButton.Get();
    if (!locked) co_return;
    platform::Ref<KitButton> lockedRef(locked);
    platform::Ref<platform::Animator> animatorRef(lockAnimator.Get());
    // Captures by value, since the tween calls it after this routine and its locals are gone.
    auto finish = [lockedRef, animatorRef] {
        if (auto* a = animatorRef.Get()) a->SetTrigger(Reset);
        KitButton* button = lockedRef.Get();
        if (!button) return;
        button->gameObject().SetActive(false);
        // Hidden now, so the faded alpha can go back: a later Locked state must show the button.
        if (auto* group = button->gameObject().GetComponent<platform::CanvasGroup>()) group->SetAlpha(1.f);
    };
    // Without a CanvasGroup there is nothing to fade, so the button is hidden at once.
    if (auto* group = locked->gameObject().GetComponent<platform::CanvasGroup>()) {
        platform::DOFade(group, 0.f, FadeSeconds).OnComplete(finish);
    } else {
        finish();
    }
}

void LockButtonContainer::OnProductFetched(const platform::StoreProduct& product) {
    // lockedTMP is filled by Awake; a price that comes while it is empty is dropped.
    if (auto* text = lockedTMP.Get()) text->SetText(IAPPriceFormatter::Format(product, text));
}

void LockButtonContainer::OnLockedPressed() {
    if (auto* animator = lockAnimator.Get()) animator->SetTrigger(Shake);
    KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(LockedTooltipTerm), LockedTooltipSeconds);
}
