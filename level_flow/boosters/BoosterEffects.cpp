/*
 * Plays one skeletal clip per effect and reports its end to the caller. PlayOnce is the shared
 * path: the effect is placed, its skeleton is built if needed and reset, and the completion is
 * attached to the clip's track entry. When the clip cannot play, the completion runs inside the
 * call, so callers must set their own state before they start an effect. BroomSweep adds a form
 * that waits for the completion under a time limit.
 */
#include "level_flow/boosters/BoosterEffects.h"

#include <memory>
#include <string>

#include "gameplay/level/GameUIController.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

using platform::Debug;

namespace {

// A skeleton whose object has never been active has not woken yet: build it now.
bool EnsureBuilt(platform::SkeletonAnimation& anim) {
    if (!anim.IsValid()) anim.Initialize(false);
    return anim.IsValid();
}

}  // namespace

void SkeletalBoosterEffect::Show(bool visible) {
    gameObject().SetActive(visible);
}

void SkeletalBoosterEffect::PlayOnce(std::function<void()> onComplete) {
    platform::SkeletonAnimation* anim = skeletonAnim.Get();
    if (!anim) {
        Debug::LogWarning(std::string(EffectName()) +
                          ": skeletonAnim is not assigned, the animation is skipped");
        if (onComplete) onComplete();
        return;
    }
    Place();
    if (!EnsureBuilt(*anim)) {
        Debug::LogWarning(std::string(EffectName()) + ": the skeleton has no data, the animation is skipped");
        if (onComplete) onComplete();
        return;
    }
    // A repeated play must not start from the pose or the track that the previous one left behind.
    anim->skeleton()->SetToSetupPose();
    anim->animationState()->ClearTracks();
    platform::TrackEntryPtr entry = anim->animationState()->SetAnimation(0, animationName, false);
    if (!entry) {
        // An unknown animation never completes; the booster waiting on it must still settle.
        Debug::LogWarning(std::string(EffectName()) + ": no animation '" + animationName +
                          "', the animation is skipped");
        if (onComplete) onComplete();
        Show(false);
        return;
    }
    // The completion runs before the effect is hidden and could destroy it, so the callback holds
    // a Ref and tests it afterwards instead of using this.
    platform::Ref<SkeletalBoosterEffect> self(this);
    entry->Complete.Add([self, onComplete = std::move(onComplete)](platform::TrackEntry*) {
        if (onComplete) onComplete();
        if (self) self->Show(false);
    });
}

void Hammer::PlayAnimation(std::function<void()> onComplete) {
    PlayOnce(std::move(onComplete));
}

void Hammer::Place() {
    if (auto* area = WaitingAreaManager::Instance()) transform().SetPosition(area->PrepareToAddSlot());
}

void Scissors::PlayAnimation(std::function<void()> onComplete) {
    PlayOnce(std::move(onComplete));
}

void Scissors::Place() {
    GameUIController* ui = GameUIController::Instance();
    if (ui && ui->levelContainer) transform().SetPosition(ui->levelContainer->position());
}

void ScissorsLong::PlayAnimation(std::function<void()> onComplete) {
    PlayOnce(std::move(onComplete));
}

void ScissorsLong::SetCount(int count) {
    if (count != 2 && count != 3) {
        Debug::LogError("ScissorsLong.SetCount: only 2 or 3 cuts are animated, not " + std::to_string(count) +
                        "; the animation stays '" + animationName + "'");
        return;
    }
    animationName = std::to_string(count);
    Debug::Log("Animation Scissors set to " + std::to_string(count));
}

void ScissorsLong::Place() {
    if (!_basePosition) _basePosition = transform().position();
    // With a base x of 1 and the container at x = 4, the first play and each later one stand at 5.
    platform::Vector3 position = *_basePosition;
    GameUIController* ui = GameUIController::Instance();
    if (ui && ui->levelContainer) position += ui->levelContainer->position();
    transform().SetPosition(position);
}

void BroomSweep::PlaySweep(std::function<void()> onComplete) {
    PlayOnce(std::move(onComplete));
}

platform::Routine BroomSweep::PlaySweep() {
    // Shared with the callback, which may still run after this routine has timed out or been
    // stopped.
    auto done = std::make_shared<bool>(false);
    PlaySweep([done] { *done = true; });
    // Already true when PlayOnce had nothing to play and completed inside the call.
    if (*done) co_return;

    float limit = SweepWaitMargin;
    if (platform::SkeletonAnimation* anim = skeletonAnim.Get(); anim && anim->IsValid()) {
        if (const auto* clip = anim->skeleton()->data().FindAnimation(animationName)) {
            // Both time scales stretch the real playing time: a 2 s clip at a combined 0.5 takes 4
            // s, which gives a limit of 7 s with the margin. A scale of 0 or less cannot be
            // divided by, so the plain length is used.
            const float scale = anim->timeScale() * anim->animationState()->timeScale();
            limit += scale > 0 ? clip->duration() / scale : clip->duration();
        }
    }
    float waited = 0;
    while (!*done && waited < limit) {
        co_await platform::WaitForNextFrame{};
        waited += platform::Time::deltaTime();
    }
    if (!*done)
        Debug::LogWarning("BroomSweep: the sweep did not complete within " + std::to_string(limit) + " s");
}
