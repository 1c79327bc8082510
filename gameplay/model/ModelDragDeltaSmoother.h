#pragma once
// A spring that smooths the drag deltas of a finger: a delta is first shaped by its speed (slow
// drags pass at full gain, fast flicks are damped), added to a target offset, and each frame's
// step moves the current offset towards that target. The steps of one run add up exactly to the
// deltas added, because the run ends on the target.
//
// The parameters are GameConfig's dragAcceleration, dragDamping, dragSlowGain, dragFastGain and
// dragFastSpeed; the overloads taking the configuration read them from it.
#include "platform/engine/Math.h"

class GameConfig;

struct ModelDragDeltaSmoothingState {
    platform::Vector2 TargetOffset{0, 0};
    platform::Vector2 CurrentOffset{0, 0};
    platform::Vector2 Velocity{0, 0};

    // The offset has not reached its target yet, or still moves.
    bool IsActive() const;
    void AddTargetDelta(platform::Vector2 delta) { TargetOffset += delta; }
    void Reset();
};

class ModelDragDeltaSmoother {
  public:
    // The delta scaled by a gain that falls from slowGain to fastGain as the drag's speed
    // (|delta| / dt) rises to fastSpeed pixels per second.
    static platform::Vector2 ShapeInputDelta(platform::Vector2 delta, float deltaTime, float slowGain,
                                             float fastGain, float fastSpeed);
    static platform::Vector2 ShapeInputDelta(platform::Vector2 delta, float deltaTime, const GameConfig& config);

    // One frame of the spring; answers how far the current offset moved.
    static platform::Vector2 Step(ModelDragDeltaSmoothingState& state, float acceleration, float damping,
                                  float deltaTime);
    static platform::Vector2 Step(ModelDragDeltaSmoothingState& state, const GameConfig& config, float deltaTime);
};
