/*
 * Turns raw drag deltas into smooth motion in two stages: ShapeInputDelta scales a delta by its
 * speed, and Step moves CurrentOffset towards TargetOffset like a damped spring, returning only
 * this frame's movement. Step never raises TargetOffset; its caller's state must already hold it.
 */
#include "gameplay/model/ModelDragDeltaSmoother.h"

#include <algorithm>
#include <cmath>

#include "gameplay/GameConfig.h"

namespace {

// Below this squared distance (pixels) the spring counts as settled.
constexpr float kSettled = 1e-4f;

float SquaredLength(platform::Vector2 v) {
    return v.x * v.x + v.y * v.y;
}

}  // namespace

bool ModelDragDeltaSmoothingState::IsActive() const {
    // Both parts count, since a spring crossing its target at speed has no distance left but is
    // still moving.
    return SquaredLength(TargetOffset - CurrentOffset) > kSettled || SquaredLength(Velocity) > kSettled;
}

void ModelDragDeltaSmoothingState::Reset() {
    TargetOffset = CurrentOffset = Velocity = platform::Vector2(0, 0);
}

platform::Vector2 ModelDragDeltaSmoother::ShapeInputDelta(platform::Vector2 delta, float deltaTime,
                                                          float slowGain, float fastGain, float fastSpeed) {
    if (SquaredLength(delta) < 1e-10f) return {0, 0};
    const float speed = deltaTime > 0.f ? std::sqrt(SquaredLength(delta)) / deltaTime : 0.f;
    // With gains 0.5 and 1.5 and a fast speed of 1000, 10 pixels in 0.02 s is 500 pixels per
    // second, so u is 0.5 and the gain 1. Without a positive time or fast speed the slow gain
    // applies.
    const float u = fastSpeed > 0.f ? std::clamp(speed / fastSpeed, 0.f, 1.f) : 0.f;
    const float gain = std::max(0.f, slowGain + (fastGain - slowGain) * u);
    return delta * gain;
}

platform::Vector2 ModelDragDeltaSmoother::ShapeInputDelta(platform::Vector2 delta, float deltaTime,
                                                          const GameConfig& config) {
    return ShapeInputDelta(delta, deltaTime, config.dragSlowGain, config.dragFastGain, config.dragFastSpeed);
}

platform::Vector2 ModelDragDeltaSmoother::Step(ModelDragDeltaSmoothingState& state, float acceleration,
                                               float damping, float deltaTime) {
    if (deltaTime <= 0.f) return {0, 0};
    const platform::Vector2 prev = state.CurrentOffset;
    if (acceleration > 0.f) state.Velocity += (state.TargetOffset - state.CurrentOffset) * acceleration * deltaTime;
    // Exponential decay damps equally over two steps of 0.01 s and one of 0.02 s, and cannot
    // reverse the velocity.
    if (damping > 0.f) state.Velocity *= std::exp(-damping * deltaTime);
    state.CurrentOffset = prev + state.Velocity * deltaTime;
    if (SquaredLength(state.TargetOffset - state.CurrentOffset) < kSettled &&
        SquaredLength(state.Velocity) < kSettled) {
        // Ending on the target makes the run's steps sum to exactly what was added.
        const platform::Vector2 last = state.TargetOffset - prev;
        state.Reset();
        return last;
    }
    return state.CurrentOffset - prev;
}

platform::Vector2 ModelDragDeltaSmoother::Step(ModelDragDeltaSmoothingState& state, const GameConfig& config,
                                               float deltaTime) {
    return Step(state, config.dragAcceleration, config.dragDamping, deltaTime);
}
