/*
 * Builds the checkpoint markers and switches their skeleton between two looping looks on animation
 * track 0. Init sets a look directly, while SetCurrent goes through a transition; both record the
 * choice in isCurrent_, which SetCurrent compares against to ignore repeats.
 */
#include "events/streaks/win_streak/ui/WinStreakCheckPoints.h"

#include <memory>
#include <string>

#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/GameObject.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// Made on the first call and shared by all markers. The animation names have to match the name
// fields of WinStreakCheckPoints, which are what gets played.
std::shared_ptr<platform::SkeletonDataAsset> CheckPointSkeleton() {
    static const std::shared_ptr<platform::SkeletonDataAsset> asset = [] {
        platform::SkeletonDescription description;
        description.name = "win_streak_checkpoint";
        description.width = 160;
        description.height = 160;
        description.animations = {{"idle1", 1.5f}, {"idle2", 1.5f}, {"anim1to2", 0.5f}, {"anim2to1", 0.5f}};
        return platform::SkeletonDataAsset::Create(description);
    }();
    return asset;
}

platform::AnimationState* StateOf(platform::SkeletonGraphic* graphic) {
    if (!graphic) return nullptr;
    if (!graphic->IsValid()) graphic->Initialize(false);
    return graphic->animationState();
}

}  // namespace

// Sets the look without comparing, unlike SetCurrent: isCurrent_ starts false, so a first
// SetCurrent(false) would return without playing anything.
void WinStreakCheckPoints::Init(bool isCurrent) {
    isCurrent_ = isCurrent;
    if (platform::AnimationState* state = StateOf(skeleton.Get())) state->SetAnimation(0, isCurrent ? idle2 : idle1, true);
}

void WinStreakCheckPoints::SetCurrent(bool isCurrent) {
    // A repeated value must not restart the transition.
    if (isCurrent == isCurrent_) return;
    isCurrent_ = isCurrent;
    platform::AnimationState* state = StateOf(skeleton.Get());
    if (!state) return;
    // Going from false to true plays anim1to2 once for 0.5 seconds, with the idle2 loop queued
    // behind it.
    state->SetAnimation(0, isCurrent ? anim1To2 : anim2To1, false);
    state->AddAnimation(0, isCurrent ? idle2 : idle1, true, 0.f);
}

WinStreakCheckPoints* BuildWinStreakCheckPoints(platform::GameObject& parent, int milestoneId) {
    platform::GameObject* root =
        UiTemplate::Child(parent, "CheckPoint" + std::to_string(milestoneId), {0, 0}, {160, 160});
    auto* checkpoint = root->AddComponent<WinStreakCheckPoints>();
    checkpoint->milestoneId = milestoneId;
    auto* graphic = root->AddComponent<platform::SkeletonGraphic>();
    graphic->SetSkeletonDataAsset(CheckPointSkeleton());
    graphic->SetStartingAnimation(checkpoint->idle1);
    graphic->SetStartingLoop(true);
    checkpoint->skeleton = graphic;
    return checkpoint;
}
