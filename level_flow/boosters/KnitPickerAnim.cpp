/*
 * Plays a skeleton animation once at a world point and turns it into two guarded reports, the pull
 * and the end. Play puts both callbacks into one shared PlayCallbacks, activates the object, moves
 * it and starts the track; the track's event and completion handlers make the reports later. When
 * nothing can be played, both reports are made before Play returns, so a caller that waits for
 * them can go on.
 */
#include "level_flow/boosters/KnitPickerAnim.h"

#include <memory>
#include <utility>

#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/Debug.h"

using platform::Debug;
using platform::Vector3;

namespace {

// One play's callbacks: the pull is reported once, the end once.
struct PlayCallbacks {
    std::function<void()> onPull;
    std::function<void()> onComplete;
    bool pulled = false;
    bool completed = false;

    void Pull() {
        if (pulled) return;
        // Set before the callback runs, so a callback that leads back here finds the pull already
        // reported.
        pulled = true;
        if (onPull) onPull();
    }
    void Complete() {
        if (completed) return;
        completed = true;
        if (onComplete) onComplete();
    }
};

}  // namespace

void KnitPickerAnim::Play(Vector3 worldCenter, std::function<void()> onPull,
                          std::function<void()> onComplete) {
    // Shared, because both track handlers use it after Play has returned and must see the same
    // flags; with separate copies the end would report a second pull.
    auto callbacks = std::make_shared<PlayCallbacks>();
    callbacks->onPull = std::move(onPull);
    callbacks->onComplete = std::move(onComplete);

    platform::SkeletonAnimation* anim = skeletonAnim.Get();
    if (!anim) {
        Debug::LogWarning("KnitPickerAnim: skeletonAnim is not assigned, the animation is skipped");
        callbacks->Pull();
        callbacks->Complete();
        return;
    }
    Show(true);
    MoveCenterTo(worldCenter);
    // Built here when its object had never been active before the Show above.
    if (!anim->IsValid()) anim->Initialize(false);
    platform::TrackEntryPtr entry;
    if (anim->IsValid()) {
        // Pose and tracks left from an earlier play are dropped first, so a replay starts from the
        // setup pose.
        anim->skeleton()->SetToSetupPose();
        anim->animationState()->ClearTracks();
        entry = anim->animationState()->SetAnimation(0, animationName, false);
    }
    if (!entry) {
        // No data or no such animation: nothing would ever report, so report now.
        Debug::LogWarning("KnitPickerAnim: cannot play '" + animationName + "', the animation is skipped");
        callbacks->Pull();
        // Hidden before onComplete: a callback that starts the next play would otherwise have its
        // effect switched off again.
        Show(false);
        callbacks->Complete();
        return;
    }
    entry->Event.Add(
        [callbacks, eventName = pullEventName](platform::TrackEntry*, const platform::SkeletonEvent& e) {
            if (e.name == eventName) callbacks->Pull();
        });
    platform::Ref<KnitPickerAnim> self(this);
    entry->Complete.Add([callbacks, self](platform::TrackEntry*) {
        // Does nothing after a pull event; without one it makes the missing report, so the pull
        // still comes before the end.
        callbacks->Pull();
        if (self) self->Show(false);
        callbacks->Complete();
    });
}

void KnitPickerAnim::MoveCenterTo(Vector3 worldCenter) {
    Vector3 target = GetSpawnCenter(worldCenter);
    if (platform::SkeletonAnimation* anim = skeletonAnim.Get()) {
        const auto& asset = anim->skeletonDataAsset();
        if (asset && asset->GetSkeletonData()) {
            const platform::SkeletonData& data = *asset->GetSkeletonData();
            // The data's bounds give the middle in skeleton units: x = -50, width = 200 and scale
            // 0.01 make (-50 + 100) * 0.01 = 0.5 in local space.
            const Vector3 middle((data.x() + data.width() / 2) * asset->scale(),
                                 (data.y() + data.height() / 2) * asset->scale(), 0);
            // As a vector: the effect's rotation and scale, not its position.
            target -= transform().TransformPoint(middle) - transform().TransformPoint(Vector3(0));
        }
    }
    const Vector3 current = transform().position();
    transform().SetPosition({target.x, target.y, current.z});
}

Vector3 KnitPickerAnim::GetSpawnCenter(Vector3 worldCenter) const {
    return {worldCenter.x + spawnOffset.x, worldCenter.y + spawnOffset.y, worldCenter.z};
}

void KnitPickerAnim::Show(bool visible) {
    gameObject().SetActive(visible);
}
