/*
 * Runs the hold lesson as one coroutine: find the marked piece, show the text and the pointer,
 * wait for a fresh tap and release, then clean up and finish. While it waits, bus messages arrive
 * through React, and a hold on the taught piece hides the pointer and stops its animation from
 * touching the piece. The members currentpart, cb and pointer link the coroutine, the message
 * handlers and Finish, and cleanup can run from several of these places, so each cleanup step has
 * to bear repeating.
 */
#include "level_flow/tutorials/levels/PreviewLayerTutorial.h"

#include "gameplay/model/RuviPart.h"
#include "gameplay/tutorials/TutorialTargetMarker.h"
#include "level_flow/tutorials/levels/LevelTutorialSupport.h"
#include "platform/engine/Debug.h"

namespace Support = LevelTutorialSupport;

RuviPart* PreviewLayerTutorial::FindTarget() {
    const TutorialTargetMarker* lowest = nullptr;
    // The strict comparison keeps the first marker found on a tie: with orders 2, 1, 1 the second
    // marker wins. Markers on objects without a RuviPart are passed over.
    for (const TutorialTargetMarker* marker : platform::FindObjectsOfType<TutorialTargetMarker>())
        if (marker->GetComponent<RuviPart>() && (!lowest || marker->order < lowest->order)) lowest = marker;
    return lowest ? lowest->GetComponent<RuviPart>() : nullptr;
}

void PreviewLayerTutorial::Subscribe() {
    platform::Bus::Subscribe<RuviHoldedMessage>(this);
    platform::Bus::Subscribe<RuviStartHoldMessage>(this);
}

void PreviewLayerTutorial::Unsubscribe() {
    platform::Bus::Unsubscribe<RuviHoldedMessage>(this);
    platform::Bus::Unsubscribe<RuviStartHoldMessage>(this);
}

platform::Routine PreviewLayerTutorial::RunTutorial() {
    Support::BlockInput(false);
    RuviPart* target = FindTarget();
    if (!target) {
        platform::Debug::LogWarning("[PreviewLayerTutorial] no TutorialTargetMarker in the level: nothing to point at");
        // Subscribe has not run on this path, yet Finish still unsubscribes and releases; cb and
        // pointer may be empty there.
        Finish();
        co_return;
    }
    Support::ShowTerm(TextTerm);

    currentpart = target;
    pointer = Support::SpawnPointerWorld(*this, target->transform().position(), PointerState);
    if (platform::GameObject* shown = pointer.Get()) {
        cb = shown->GetComponentInChildren<PointerAnimationCallback>(true);
        if (auto* callback = cb.Get()) {
            callback->targetPart = target;
            callback->disable = false;
        }
    }

    Subscribe();
    // Also when a restart (a retry of the level) stops this run while it waits.
    platform::Ref<PreviewLayerTutorial> self = this;
    // Goes through a Ref because the frame may be destroyed after the tutorial itself. On a normal
    // end it runs after Finish and finds the pointer already cleared.
    Support::OnScopeExit listening{[self] {
        if (PreviewLayerTutorial* tutorial = self.Get()) {
            tutorial->Unsubscribe();
            tutorial->ReleaseTargetLook();
            Support::DestroyPointer(tutorial->pointer);
        }
    }};
    platform::Routine wait = WaitForFreshTapAndRelease();
    co_await std::move(wait);

    platform::Debug::Log("Preview Layer Tutorial Done");
    Unsubscribe();
    ReleaseTargetLook();
    Support::DestroyPointer(pointer);
    Support::SendEvent(EndEvent);
    Finish();
}

void PreviewLayerTutorial::React(const RuviStartHoldMessage& message) {
    platform::Debug::Log("React RuviStartHoldMessage");
    // Holding another piece leaves the demonstration running.
    if (!message.ruviPart || message.ruviPart != currentpart.Get()) return;
    // The player holds the piece now: the pointer's animation must stop changing its look.
    if (auto* callback = cb.Get()) callback->disable = true;
    if (platform::GameObject* shown = pointer.Get()) shown->SetActive(false);
}

void PreviewLayerTutorial::React(const RuviHoldedMessage& /*message*/) {
    platform::Debug::Log("React RuviHoldedMessage");
}

void PreviewLayerTutorial::ReleaseTargetLook() {
    if (auto* callback = cb.Get()) {
        // The held look is ended before the callback is disabled, and both before the pointer is
        // destroyed.
        callback->OnHoldEnd();
        callback->disable = true;
    }
}

void PreviewLayerTutorial::Finish() {
    Unsubscribe();
    ReleaseTargetLook();
    Support::DestroyPointer(pointer);
    currentpart.Reset();
    TutorialBase::Finish();
}
