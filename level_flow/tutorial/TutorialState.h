#pragma once
// The tutorial's input restriction: which piece the running tutorial waits for, and whether it
// waits for a tap or a hold. The tap router asks it before it hands a tap or a hold to a piece.
// Least form: the state and its checks only. The tutorial sequences that set it (their steps, the
// hand pointer, the level tutorials started after the intro) come with the tutorial flow; until
// then nothing sets a restriction and every piece may be tapped and held.
#include <cstdint>

#include "platform/engine/Object.h"

class RuviPart;

class TutorialState {
  public:
    enum class InteractionMode : int32_t { Tap = 0, Hold = 1 };

    // A tutorial restricts input: only ExpectedPart, and only with ExpectedInteraction.
    static bool IsActive() { return isActive_; }
    static RuviPart* ExpectedPart() { return expectedPart_.Get(); }
    static InteractionMode ExpectedInteraction() { return expectedInteraction_; }

    // Restricts input to this piece and this interaction (a tutorial step begins).
    static void Expect(RuviPart* part, InteractionMode interaction);
    // No restriction any more (each level load, and a tutorial that ends).
    static void Reset();

    // True without a restriction, or for the expected piece when a tap (a hold) is expected. A
    // restriction whose piece is gone lets nothing through: the tutorial still waits for its step.
    static bool CanTap(const RuviPart* part);
    static bool CanHold(const RuviPart* part);

  private:
    static bool Allows(const RuviPart* part, InteractionMode interaction);

    static inline bool isActive_ = false;
    static inline platform::Ref<RuviPart> expectedPart_;
    static inline InteractionMode expectedInteraction_ = InteractionMode::Tap;
};
