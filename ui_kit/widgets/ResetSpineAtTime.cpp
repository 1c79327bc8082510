/*
 * Starts a named Spine animation from the setup pose, either on request at a chosen track time or
 * on track 0 whenever the component is enabled.
 */
#include "ui_kit/widgets/ResetSpineAtTime.h"

#include "framework/util/LogUtils.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/GameObject.h"

void ResetSpineAtTime::PlayAnimationFromTime() {
    platform::SkeletonGraphic* graphic = skeletonGraphic.Get();
    if (!graphic || animationName.empty()) {
        LogUtils::LogWarning("[ResetSpineAtTime] Chưa gán SkeletonGraphic hoặc thiếu tên animation trên " +
                             gameObject().name());
        return;
    }
    // A skeleton without data has nothing to pose; its own error was logged when it woke.
    if (!graphic->IsValid()) return;
    graphic->skeleton()->SetToSetupPose();
    // Cleared first so that the new animation does not mix in from the old one on this track.
    graphic->animationState()->ClearTrack(trackIndex);
    if (auto entry = graphic->animationState()->SetAnimation(trackIndex, animationName, loop))
        entry->SetTrackTime(startTime);
    // A zero-length update poses the skeleton now, at startTime, without waiting for the next
    // frame.
    graphic->Update(0.f);
}

void SpineUIAutoPlay::Awake() {
    if (!skeletonGraphic) skeletonGraphic = GetComponent<platform::SkeletonGraphic>();
}

void SpineUIAutoPlay::OnEnable() {
    platform::SkeletonGraphic* graphic = skeletonGraphic.Get();
    if (!graphic || animationName.empty() || !graphic->IsValid()) return;
    graphic->skeleton()->SetToSetupPose();
    graphic->animationState()->SetAnimation(0, animationName, loop);
    graphic->Update(0.f);
}
