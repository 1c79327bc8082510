#pragma once
// The tutorial's input gate for ruvi pieces: which piece the running tutorial waits for, and
// whether it waits for a tap or a hold. The level's input router asks CanTap / CanHold before it
// hands a tap or a press to a piece; the level manager resets the gate at every level load.
//
//   IsActive  ExpectedPart  mode   CanTap(part)           CanHold(part)
//   false     any           any    true                   true
//   true      none          any    false                  false
//   true      P             Tap    part == P              false
//   true      P             Hold   false                  part == P
#include <cstdint>

#include "platform/engine/Object.h"

class RuviPart;

class TutorialState {
  public:
    enum class InteractionMode : int32_t { Tap = 0, Hold = 1 };

    static bool IsActive() { return isActive_; }
    static void SetIsActive(bool active) { isActive_ = active; }
    // A piece that has been destroyed reads as none (and so refuses every piece while active).
    static RuviPart* ExpectedPart() { return expectedPart_.Get(); }
    static void SetExpectedPart(RuviPart* part);
    static InteractionMode Mode() { return mode_; }
    static void SetInteractionMode(InteractionMode mode) { mode_ = mode; }
    // The older name of Mode().
    static InteractionMode ExpectedInteraction() { return mode_; }

    // Restricts input to this piece and this interaction (IsActive, ExpectedPart and the mode at once).
    static void Expect(RuviPart* part, InteractionMode interaction);
    // No restriction: IsActive false, ExpectedPart none, mode Tap.
    static void Reset();

    static bool CanTap(const RuviPart* part);
    static bool CanHold(const RuviPart* part);

  private:
    static bool Allows(const RuviPart* part, InteractionMode interaction);

    static inline bool isActive_ = false;
    static inline platform::Ref<RuviPart> expectedPart_;
    static inline InteractionMode mode_ = InteractionMode::Tap;
};
