/*
 * Swaps the board container for the completion text, its particles and a tap prompt, either at
 * once or after the container has shrunk away. ResetView returns the pieces to their hidden state,
 * Show sets the end state directly or animates towards it, and ShowAfterBoardScaleOut runs the
 * shrink and then hands over to Show(true). Init has to come first, while the container stands at
 * its normal scale, because it records the scale the other three restore. These three also kill
 * the running tweens of the pieces they set, so one may cut into the animation of another.
 */
#include "events/seasonal/anniversary/ui/AnniversaryFinalCompletionView.h"

#include <utility>

#include "platform/anim/ParticleSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"

using platform::GameObject;

// May be called again: the new action replaces the old one, while buttonHooked_ keeps the listener
// from being added twice, which would run the action twice for a tap.
void AnniversaryFinalCompletionView::Init(std::function<void()> onContinue) {
    onContinue_ = std::move(onContinue);
    if (!buttonHooked_) {
        if (platform::Button* button = btnTapToContinue.Get()) {
            button->onClick.AddListener(this, &AnniversaryFinalCompletionView::OnTapToContinue);
            buttonHooked_ = true;
        }
    }
    if (GameObject* container = boardContainer.Get()) boardContainerOriginalScale_ = container->transform().localScale();
}

void AnniversaryFinalCompletionView::OnTapToContinue() {
    // ResetView clears isShown_, so a tap that arrives after a reset does nothing.
    if (isShown_ && onContinue_) onContinue_();
}

void AnniversaryFinalCompletionView::StopParticles() {
    if (platform::ParticleSystem* particles = completeParticle.Get())
        particles->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
}

void AnniversaryFinalCompletionView::SetTapToContinue(bool visible, float alpha, bool tappable) {
    platform::CanvasGroup* group = tapToContinueCanvasGroup.Get();
    if (!group) return;
    // A fade still running would go on changing the alpha set below, and its completion would make
    // the prompt tappable again.
    platform::Tweens::Kill(group);
    group->SetAlpha(alpha);
    group->SetInteractable(tappable);
    group->SetBlocksRaycasts(tappable);
    group->gameObject().SetActive(visible);
}

void AnniversaryFinalCompletionView::ResetView() {
    isShown_ = false;
    if (GameObject* blocker = interactionBlocker.Get()) blocker->SetActive(false);
    if (GameObject* container = boardContainer.Get()) {
        platform::Tweens::Kill(&container->transform());
        container->transform().SetLocalScale(boardContainerOriginalScale_);
        container->SetActive(true);
    }
    if (GameObject* text = finalCompletionTextRoot.Get()) {
        platform::Tweens::Kill(&text->transform());
        text->transform().SetLocalScale({0, 0, 0});
        text->SetActive(false);
    }
    if (platform::ParticleSystem* particles = completeParticle.Get()) {
        particles->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
        particles->Clear();
    }
    SetTapToContinue(false, 0.f, false);
}

void AnniversaryFinalCompletionView::Show(bool animate) {
    isShown_ = true;
    gameObject().SetActive(true);
    if (GameObject* blocker = interactionBlocker.Get()) blocker->SetActive(false);
    if (GameObject* container = boardContainer.Get()) {
        platform::Tweens::Kill(&container->transform());
        // The container is hidden next, but its scale is restored so that it has its full size
        // whenever it is activated again.
        container->transform().SetLocalScale(boardContainerOriginalScale_);
        container->SetActive(false);
    }
    GameObject* text = finalCompletionTextRoot.Get();
    if (text) {
        platform::Tweens::Kill(&text->transform());
        const float scale = animate ? 0.f : 1.f;
        text->transform().SetLocalScale({scale, scale, scale});
        text->SetActive(true);
    }
    StopParticles();
    // When animated, the prompt is active from the start but transparent and deaf to taps until
    // its fade completes.
    SetTapToContinue(true, animate ? 0.f : 1.f, !animate);
    if (!animate) return;

    auto playParticles = [this] {
        if (platform::ParticleSystem* particles = completeParticle.Get()) {
            particles->gameObject().SetActive(true);
            particles->Clear();
            particles->Play();
        }
    };
    auto fadeInTapToContinue = [this] {
        platform::CanvasGroup* group = tapToContinueCanvasGroup.Get();
        if (!group) return;
        // The completion callback keeps a reference instead of the raw pointer, so it does nothing
        // if the group has been destroyed by then.
        platform::Ref<platform::CanvasGroup> held(group);
        platform::DOFade(group, 1.f, tapToContinueFadeDuration)
            .SetEase(platform::Ease::Linear)
            .SetLink(&group->gameObject())
            .OnComplete([held] {
                if (platform::CanvasGroup* g = held.Get()) {
                    g->SetInteractable(true);
                    g->SetBlocksRaycasts(true);
                }
            });
    };
    playParticles();
    // Without a text there is no scale tween to start the fade from, and the prompt would stay
    // invisible and untappable.
    if (!text) {
        fadeInTapToContinue();
        return;
    }
    // With the default durations the prompt accepts taps 0.35 + 0.25 = 0.6 seconds after the
    // start.
    platform::DOScale(&text->transform(), 1.f, finalTextScaleDuration)
        .SetEase(platform::Ease::OutBack)
        .SetLink(text)
        .OnComplete(fadeInTapToContinue);
}

platform::Routine AnniversaryFinalCompletionView::ShowAfterBoardScaleOut() {
    // Set before the shrink, so IsShown already answers true while the container is still scaling
    // down.
    isShown_ = true;
    gameObject().SetActive(true);
    if (GameObject* blocker = interactionBlocker.Get()) blocker->SetActive(false);
    if (GameObject* text = finalCompletionTextRoot.Get()) {
        platform::Tweens::Kill(&text->transform());
        text->transform().SetLocalScale({0, 0, 0});
        text->SetActive(false);
    }
    SetTapToContinue(false, 0.f, false);
    StopParticles();
    // Held as a reference because the container may be destroyed during the wait below.
    platform::Ref<GameObject> container(boardContainer.Get());
    if (GameObject* c = container.Get()) {
        platform::Tweens::Kill(&c->transform());
        c->transform().SetLocalScale(boardContainerOriginalScale_);
        c->SetActive(true);
        platform::Tweener shrink = platform::DOScale(&c->transform(), 0.f, boardScaleOutDuration);
        shrink.SetEase(boardScaleOutEase).SetLink(c);
        // Ends also when the shrink is stopped (a reset of the view, the container destroyed).
        co_await shrink.WaitForKill();
        if (GameObject* after = container.Get()) {
            after->SetActive(false);
            after->transform().SetLocalScale(boardContainerOriginalScale_);
        }
    }
    Show(true);
}

platform::GameObject* AnniversaryFinalCompletionView::InteractionBlocker() const { return interactionBlocker.Get(); }
