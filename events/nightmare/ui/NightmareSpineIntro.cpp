/*
 * Restarts a skeletal graphic from a known state, so a repeated showing does not carry on from the
 * last one. Both animations go on track 0, and either name may be empty.
 */
#include "events/nightmare/ui/NightmareSpineIntro.h"

#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/GameObject.h"

namespace NightmareSpineIntro {

void Play(platform::SkeletonGraphic* skeleton, const std::string& startAnimation, const std::string& idleAnimation) {
    if (!skeleton) return;
    skeleton->gameObject().SetActive(true);
    if (!skeleton->IsValid()) skeleton->Initialize(false);
    platform::AnimationState* state = skeleton->animationState();
    if (!state) return;
    state->ClearTracks();
    // Clearing the tracks leaves the bones as last posed, so the pose is reset too.
    if (platform::Skeleton* bones = skeleton->skeleton()) bones->SetToSetupPose();
    if (!startAnimation.empty()) {
        state->SetAnimation(0, startAnimation, false);
        // Queued, so it follows the start animation instead of replacing it.
        if (!idleAnimation.empty()) state->AddAnimation(0, idleAnimation, true, 0.f);
    } else if (!idleAnimation.empty()) {
        state->SetAnimation(0, idleAnimation, true);
    }
    // The first pose shows in this frame, not after the next update.
    skeleton->Update(0.f);
}

void Hide(platform::SkeletonGraphic* skeleton) {
    if (skeleton) skeleton->gameObject().SetActive(false);
}

}  // namespace NightmareSpineIntro
