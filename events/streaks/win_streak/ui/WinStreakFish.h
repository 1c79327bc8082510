#pragma once
// The fish of the win-streak board, standing for the player's streak. It floats (Up) above the
// track or sits (Down) on a checkpoint; every gain is a "+n" bubble it eats. The posture survives
// restarts in the payload (WinStreakService's saved fish state): each change of posture saves it.
#include <string>

#include "platform/tween/AnimationCurve.h"
#include "platform/anim/AnimationState.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"

namespace platform {
class GameObject;
class ParticleSystem;
class SkeletonGraphic;
class Text;
class Transform;
}  // namespace platform

enum class FishState : int32_t { Up = 0, Down = 1 };

class WinStreakFish : public platform::Behaviour {
  public:
    static constexpr float BubbleStartDelay = 0.5f;
    static constexpr float BubbleAfterEatPause = 0.1f;

    FishState fishState = FishState::Down;
    platform::Ref<platform::Transform> bubble;
    platform::Ref<platform::Text> bubbleText;
    float bubbleAppearDuration = 0.3f;
    float bubbleFloatDistance = 20.f;
    float bubbleFloatDuration = 0.6f;
    float bubbleEatDuration = 0.3f;
    platform::Ref<platform::ParticleSystem> bubbleEffect;
    platform::Ref<platform::ParticleSystem> bubbleOutEffect;
    platform::Ref<platform::SkeletonGraphic> fishSkeleton;
    std::string getBubbleDownAnimation = "get_bubble_down";
    std::string idleDownAnimation = "idle";
    std::string rewardDownAnimation = "reward_down";
    std::string toUpAnimation = "to_up";
    std::string getBubbleUpAnimation = "get_bubble_up";
    std::string idleUpAnimation = "idle_up";
    std::string rewardUpAnimation = "reward_up";
    std::string loopUpAnimation = "loop_up";
    std::string toDown1Animation = "to_down";
    std::string toDown2Animation = "to_down_2";
    std::string toDown3Animation = "to_down_3";
    platform::Ref<platform::Transform> mainFishTransform;
    float delayBeforeLandingBounce = 0.5f;
    float landingBounceHeight = 20.f;
    float landingBounceDuration = 0.35f;
    float goUpDurationPercent = 0.5f;
    float fallDownDurationPercent = 0.5f;
    platform::AnimationCurve landingGoUpCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    platform::AnimationCurve landingFallDownCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);

    // The saved posture (-1: none) read as the board reads it: 0 Down, 1 Up, anything else by
    // the streak (Down below 1).
    static FishState RestoredState(int32_t saved, int32_t streak);

    void Awake() override;
    void OnDestroy() override;

    FishState State() const { return fishState; }
    void ToIdle();
    void SnapToState(FishState state);
    platform::Routine ToUp(int bubbleCount);
    platform::Routine GetBubble(int bubbleCount);
    void RunGoUp();
    void RunDrop();
    // Starts the fall and answers a wait for its first animation.
    platform::WaitUntil RunStartDrop();
    void RunDropGround();
    platform::Sequence PlayDropBounce();
    platform::Routine DoReward();
    platform::RoutineHandle RunDoReward();

    // The whole bubble presentation with the defaults (0.5 + 0.3 + 2 × 0.6 + 0.3 s).
    float BubbleDuration() const {
        return BubbleStartDelay + bubbleAppearDuration + 2 * bubbleFloatDuration + bubbleEatDuration;
    }

  private:
    void SetState(FishState state);
    platform::TrackEntryPtr Play(const std::string& animation, bool loop);
    platform::Routine DoBubble(int bubbleCount);
    static platform::Routine WaitForEntry(platform::TrackEntryPtr entry);

    platform::Vector3 bubbleInitialLocal_{0, 0, 0};
};

// The fish under the parent (skeleton, bubble with its text, the two particle effects).
WinStreakFish* BuildWinStreakFish(platform::GameObject& parent);
