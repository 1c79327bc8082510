/*
 * Drives one skeleton graphic with coroutines, keeping at most one running: a mode change stops
 * the old one and starts either the endless idle loop or an entry followed by its loop. Both
 * routines start clips through PlayOnce and sleep for the length it returns, so the timing comes
 * from the clip's duration and not from a completion callback.
 */
#include "home/widgets/MascotController.h"

#include <string>
#include <vector>

#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/Random.h"

void MascotController::PlayAnim(LevelModeType mode) {
    // Two live routines would both write to track 0 and cut each other's clips short.
    if (running_) StopCoroutine(running_);
    running_ = {};
    switch (mode) {
        case LevelModeType::Normal:
            running_ = StartCoroutine(IdleLoop());
            break;
        case LevelModeType::Hard:
            running_ = StartCoroutine(EntryThenLoop("Hard", "Hard_Loop"));
            break;
        case LevelModeType::VeryHard:
            running_ = StartCoroutine(EntryThenLoop("Very_Hard2", "Very_Hard_Loop"));
            break;
    }
}

float MascotController::PlayOnce(const char* name) {
    platform::SkeletonGraphic* graphic = skeletonGraphic.Get();
    if (!graphic) return -1;
    if (!graphic->IsValid()) graphic->Initialize(false);
    platform::AnimationState* state = graphic->animationState();
    if (!state) return -1;
    platform::TrackEntryPtr entry = state->SetAnimation(0, name, false);
    if (!entry || !entry->animation()) return -1;
    // At a time scale of 2 a 3-second clip is over in 1.5 seconds, and that is the wait the
    // callers need.
    const float scale = graphic->timeScale();
    const float duration = entry->animation()->duration();
    // A frozen graphic (scale 0) never finishes: the length is read as unscaled.
    return scale > 0 ? duration / scale : duration;
}

platform::Routine MascotController::IdleLoop() {
    for (;;) {
        if (!skeletonGraphic) co_return;
        std::vector<int> candidates;
        // Leaving out the last index rules out a repeat without redrawing: after index 1 the
        // candidates are 0 and 2, and at the initial -1 all three stay in.
        for (int i = 0; i < static_cast<int>(IdleNames.size()); ++i)
            if (i != lastNormalIdleIndex) candidates.push_back(i);
        const int pick = candidates[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(candidates.size())))];
        lastNormalIdleIndex = pick;
        const float length = PlayOnce(IdleNames[static_cast<size_t>(pick)]);
        // A missing or empty idle still moves on a frame later, so the loop never spins in place.
        if (length > 0)
            co_await platform::WaitForSeconds{length};
        else
            co_await platform::WaitForNextFrame{};
    }
}

platform::Routine MascotController::EntryThenLoop(const char* entry, const char* loop) {
    const float length = PlayOnce(entry);
    // A negative length means the entry could not play, and then the loop is not started either; a
    // zero length goes straight to the loop.
    if (length < 0) co_return;
    if (length > 0) co_await platform::WaitForSeconds{length};
    // The graphic is looked up again because it may have been destroyed during the wait.
    if (platform::SkeletonGraphic* graphic = skeletonGraphic.Get())
        if (platform::AnimationState* state = graphic->animationState()) state->SetAnimation(0, loop, true);
}
