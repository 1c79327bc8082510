/*
 * Animates the board's fish, which is either Down or Up, and keeps that state saved across
 * sessions. Awake restores the state, ToUp raises the fish after it eats a bubble, GetBubble feeds
 * one that is already up, and a drop runs as RunStartDrop, RunDrop and RunDropGround, the last of
 * which sets it Down again. All poses share track 0, so each Play replaces the pose before it.
 * Bubble tweens are bound to the component and the landing bounce to the main transform, which
 * matters when they are killed.
 */
#include "events/streaks/win_streak/ui/WinStreakFish.h"

#include <memory>
#include <string>

#include "framework/util/AlphaExtension.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "events/streaks/win_streak/WinStreakService.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// The longest a one-shot animation is waited for: ten seconds of frames at 60 a second.
constexpr int kMaxAnimationFrames = 600;

std::shared_ptr<platform::SkeletonDataAsset> FishSkeleton() {
    static const std::shared_ptr<platform::SkeletonDataAsset> asset = [] {
        platform::SkeletonDescription description;
        description.name = "win_streak_fish";
        description.width = 200;
        description.height = 200;
        description.animations = {{"idle", 2.f},          {"get_bubble_down", 0.5f}, {"reward_down", 1.f},
                                  {"to_up", 0.6f},         {"idle_up", 2.f},          {"get_bubble_up", 0.5f},
                                  {"reward_up", 1.f},      {"loop_up", 0.8f},         {"to_down", 0.3f},
                                  {"to_down_2", 0.5f},     {"to_down_3", 0.4f}};
        return platform::SkeletonDataAsset::Create(description);
    }();
    return asset;
}

// Clearing drops the particles still alive from the previous burst, so the effect begins empty
// each time.
void Restart(platform::ParticleSystem* effect) {
    if (!effect) return;
    effect->Stop();
    effect->Clear();
    effect->Play();
}

// The callbacks hold a Ref, so a text destroyed in the middle of the fade is skipped instead of
// written to.
platform::Tweener FadeText(platform::Text* text, float alpha, float duration) {
    platform::Ref<platform::Text> ref(text);
    return platform::Tweens::ToAlpha([ref] { return ref ? ref->color() : platform::Color::white(); },
                                     [ref](platform::Color c) {
                                         if (ref) ref->SetColor(c);
                                     },
                                     alpha, duration);
}

}  // namespace

// Reads back what SetState writes, 0 for Down and 1 for Up. Any other saved value counts as no
// record, and the streak decides: a streak of 0 gives Down, a streak of 1 or more gives Up.
FishState WinStreakFish::RestoredState(int32_t saved, int32_t streak) {
    if (saved == 0) return FishState::Down;
    if (saved == 1) return FishState::Up;
    return streak < 1 ? FishState::Down : FishState::Up;
}

void WinStreakFish::Awake() {
    const int32_t streak = WinStreakManager::Exists() ? WinStreakManager::Instance()->StreakLevel() : 0;
    // Assigned directly instead of through SetState, so restoring does not write the save.
    fishState = RestoredState(WinStreakService::GetSavedFishState(), streak);
    if (platform::Transform* b = bubble.Get()) {
        // The bubble's resting place is taken before any tween can move it; DoBubble starts from
        // it every time.
        bubbleInitialLocal_ = b->localPosition();
        b->gameObject().SetActive(false);
    }
    AlphaExtension::SetAlpha(bubbleText.Get(), 0.f);
    ToIdle();
}

void WinStreakFish::OnDestroy() {
    // Two kills are needed because the tweens have two targets: the bubble sequence belongs to
    // this component, the bounce to the main transform.
    platform::Tweens::Kill(this);
    if (platform::Transform* main = mainFishTransform.Get()) platform::Tweens::Kill(main);
}

// Returns null when there is no skeleton to play on; the waits below take a null entry as already
// finished.
platform::TrackEntryPtr WinStreakFish::Play(const std::string& animation, bool loop) {
    platform::SkeletonGraphic* skeleton = fishSkeleton.Get();
    if (skeleton && !skeleton->IsValid()) skeleton->Initialize(false);
    platform::AnimationState* state = skeleton ? skeleton->animationState() : nullptr;
    return state ? state->SetAnimation(0, animation, loop) : nullptr;
}

// Polls once per frame and gives up at the frame cap, so an animation that gets replaced or never
// completes cannot hang the caller. The cap counts frames, not time: at 30 frames a second it is
// 20 seconds.
platform::Routine WinStreakFish::WaitForEntry(platform::TrackEntryPtr entry) {
    for (int frames = 0; entry && !entry->IsComplete() && frames < kMaxAnimationFrames; ++frames)
        co_await platform::WaitForNextFrame{};
}

// Changes the state in memory and in the save together. Setting fishState alone would bring the
// old pose back at the next Awake.
void WinStreakFish::SetState(FishState state) {
    fishState = state;
    WinStreakService::SetSavedFishState(state == FishState::Up ? 1 : 0);
}

void WinStreakFish::ToIdle() { Play(fishState == FishState::Up ? idleUpAnimation : idleDownAnimation, true); }

// Jumps to a state without a transition. The early return keeps an idle loop that is already right
// from starting over.
void WinStreakFish::SnapToState(FishState state) {
    if (state == fishState) return;
    SetState(state);
    ToIdle();
}

// Runs one bubble from appearing to being eaten and resumes its caller when the tween is done.
// Without a bubble object it finishes at once, so the callers go straight on to their eating pose.
platform::Routine WinStreakFish::DoBubble(int bubbleCount) {
    platform::Transform* b = bubble.Get();
    platform::Text* text = bubbleText.Get();
    if (text) {
        text->SetText("+" + std::to_string(bubbleCount));
        AlphaExtension::SetAlpha(text, 0.f);
    }
    if (!b) co_return;
    // Position and scale are reset before activation because the last run left the bubble at the
    // fish with zero scale.
    b->SetLocalPosition(bubbleInitialLocal_);
    b->SetLocalScale({0, 0, 0});
    b->gameObject().SetActive(true);

    const platform::Vector3 top = bubbleInitialLocal_ + platform::Vector3{0, bubbleFloatDistance, 0};
    platform::Sequence shown = platform::Tweens::Sequence();
    shown.SetTarget(this);
    shown.AppendInterval(BubbleStartDelay);
    shown.Append(platform::DOScale(b, 1.f, bubbleAppearDuration));
    if (text) shown.Join(FadeText(text, 1.f, bubbleAppearDuration));
    shown.Append(platform::DOLocalMove(b, top, bubbleFloatDuration).SetEase(platform::Ease::OutSine));
    shown.Append(platform::DOLocalMove(b, bubbleInitialLocal_, bubbleFloatDuration).SetEase(platform::Ease::OutSine));
    // The floating moves use local positions, but this one goes to the fish's world position. That
    // position is read now, while the sequence is being built, so a fish that moves later is not
    // followed. The shrink and the text fade run alongside the move.
    shown.Append(platform::DOMove(b, transform().position(), bubbleEatDuration));
    shown.Join(platform::DOScale(b, 0.f, bubbleEatDuration));
    if (text) shown.Join(FadeText(text, 0.f, bubbleEatDuration));
    platform::WaitUntil done = shown.WaitForCompletion();
    co_await done;
    // The bubble is looked up again because it may have been destroyed while the coroutine was
    // suspended.
    if (platform::Transform* eaten = bubble.Get()) eaten->gameObject().SetActive(false);
}

// Takes the fish from Down to Up. If it is already Up, no bubble is shown and only the idle pose
// restarts.
platform::Routine WinStreakFish::ToUp(int bubbleCount) {
    if (fishState == FishState::Up) {
        ToIdle();
        co_return;
    }
    co_await DoBubble(bubbleCount);
    Restart(bubbleEffect.Get());
    // The eating pose is set and at once replaced by the rise on the same track.
    Play(getBubbleDownAnimation, false);
    co_await WaitForEntry(Play(toUpAnimation, false));
    // Saved only after the rise has played, so a routine stopped earlier leaves the saved state as
    // it was.
    SetState(FishState::Up);
    ToIdle();
}

// The counterpart of ToUp for a fish that is already Up; the state does not change. It ends after
// a short pause without going back to idle, so the caller chooses the next pose.
platform::Routine WinStreakFish::GetBubble(int bubbleCount) {
    if (fishState == FishState::Down) {
        ToIdle();
        co_return;
    }
    co_await DoBubble(bubbleCount);
    Restart(bubbleEffect.Get());
    co_await WaitForEntry(Play(getBubbleUpAnimation, false));
    co_await platform::WaitForSeconds{BubbleAfterEatPause};
}

// Loops the upward swim and is valid only in the Up state; a fish that is Down logs an error and
// goes back to its idle pose.
void WinStreakFish::RunGoUp() {
    if (fishState != FishState::Up) {
        platform::Debug::LogError("[WinStreakFish] RunGoUp called but fish is not in Up state");
        ToIdle();
        return;
    }
    Play(loopUpAnimation, true);
}

// The animation starts at the call, not when the result is awaited. The returned condition ends on
// completion, on a null entry, or on its 601st poll. The counter lives on the heap so that copies
// of the condition share one count.
platform::WaitUntil WinStreakFish::RunStartDrop() {
    Restart(bubbleOutEffect.Get());
    platform::TrackEntryPtr entry = Play(toDown1Animation, false);
    auto frames = std::make_shared<int>(0);
    return platform::WaitUntil{[entry, frames] { return !entry || entry->IsComplete() || ++*frames > kMaxAnimationFrames; }};
}

// Loops until another pose replaces it, normally the landing in RunDropGround.
void WinStreakFish::RunDrop() { Play(toDown2Animation, true); }

// Ends the drop: Down is saved here, and the effect that RunStartDrop began is stopped. The
// landing pose plays once with no idle queued after it.
void WinStreakFish::RunDropGround() {
    SetState(FishState::Down);
    if (platform::ParticleSystem* effect = bubbleOutEffect.Get()) effect->Stop();
    Play(toDown3Animation, false);
}

// Lifts the main transform by landingBounceHeight and returns it to the height it had at the call.
// The two percent fields are plain factors: 0.4 gives the rise 40 percent of
// landingBounceDuration. Without a main transform the result is an empty sequence.
platform::Sequence WinStreakFish::PlayDropBounce() {
    platform::Transform* main = mainFishTransform.Get();
    if (!main) return {};
    platform::Tweens::Kill(main);
    const float y = main->localPosition().y;
    platform::Sequence bounce = platform::Tweens::Sequence();
    bounce.SetTarget(main);
    bounce.AppendInterval(delayBeforeLandingBounce);
    bounce.Append(platform::DOLocalMoveY(main, y + landingBounceHeight, landingBounceDuration * goUpDurationPercent)
                      .SetEase(landingGoUpCurve));
    bounce.Append(platform::DOLocalMoveY(main, y, landingBounceDuration * fallDownDurationPercent)
                      .SetEase(landingFallDownCurve));
    return bounce;
}

platform::Routine WinStreakFish::DoReward() {
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(EnumAudio::ws_fish_happy);
    // The pose follows the state at the start, while ToIdle reads the state again afterwards, so a
    // change made during the reward still ends in the right idle.
    co_await WaitForEntry(Play(fishState == FishState::Up ? rewardUpAnimation : rewardDownAnimation, false));
    ToIdle();
}

platform::RoutineHandle WinStreakFish::RunDoReward() { return StartCoroutine(DoReward()); }

// Kept inactive while it is assembled, so that Awake finds the bubble at its resting place of (0,
// 140) and can hide it. The bubble hangs under the root and not under Main, so the landing bounce
// of Main does not carry it along.
WinStreakFish* BuildWinStreakFish(platform::GameObject& parent) {
    platform::GameObject* root = UiTemplate::Child(parent, "Fish", {0, 0}, {200, 200});
    const bool wasActive = root->activeSelf();
    root->SetActive(false);
    auto* fish = root->AddComponent<WinStreakFish>();
    platform::GameObject* main = UiTemplate::Child(*root, "Main", {0, 0}, {200, 200});
    fish->mainFishTransform = &main->transform();
    auto* skeleton = main->AddComponent<platform::SkeletonGraphic>();
    skeleton->SetSkeletonDataAsset(FishSkeleton());
    fish->fishSkeleton = skeleton;
    platform::GameObject* bubble = UiTemplate::Child(*root, "Bubble", {0, 140}, {100, 100});
    bubble->AddComponent<platform::Image>();
    fish->bubble = &bubble->transform();
    fish->bubbleText = UiTemplate::TextChild(*bubble, "Text", {0, 0}, {100, 60}, "");
    fish->bubbleEffect = UiTemplate::Child(*root, "BubbleEffect", {0, 0}, {200, 200})->AddComponent<platform::ParticleSystem>();
    fish->bubbleOutEffect =
        UiTemplate::Child(*root, "BubbleOutEffect", {0, 0}, {200, 200})->AddComponent<platform::ParticleSystem>();
    root->SetActive(wasActive);
    return fish;
}
