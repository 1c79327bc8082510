#pragma once
// Particle systems, headless: a system emits particles (by rate over time and
// by bursts at points of its duration), each living its start lifetime, and
// keeps them as plain data (age, lifetime, start colour) tests can read. Nothing
// moves or draws; what the game reads is whether a system plays, emits or is
// alive, how many particles it has, and the module settings.
//
// A system steps in the engine's tween phase (after the animators) while its
// object is active, with scaled frame time (or unscaled, per the main module)
// times its simulation speed. Playing a system whose object is inactive does
// nothing; deactivating it stops it and clears its particles; activating it
// plays it again when it plays on awake. "With children" means every system on
// the object and its active descendants.
//
// States: stopped, playing, paused. Stop with StopEmitting ends the emission;
// the system keeps playing until its last particle dies. A system that does not
// loop ends its emission after its duration.
#include <cstdint>
#include <random>
#include <vector>

#include "platform/anim/detail/AnimWorld.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemCurveMode { Constant = 0, TwoConstants = 3 };
enum class ParticleSystemGradientMode { Color = 0, TwoColors = 2 };
enum class ParticleSystemShapeType {
    Sphere = 0,
    Hemisphere = 2,
    Cone = 4,
    Box = 5,
    Circle = 10,
    Edge = 12,
    Rectangle = 18
};

// A value that is a constant or a random pick between two constants.
struct MinMaxCurve {
    ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
    float constant = 0;
    float constantMin = 0;
    float constantMax = 0;

    MinMaxCurve() = default;
    MinMaxCurve(float value) : constant(value), constantMin(value), constantMax(value) {}
    MinMaxCurve(float min, float max)
        : mode(ParticleSystemCurveMode::TwoConstants), constant(max), constantMin(min), constantMax(max) {}
    // The value at a blend in [0, 1] between the two constants.
    float Evaluate(float blend) const;
    // The largest value the curve can give.
    float Max() const;
};

// A colour that is a constant or a random pick between two colours.
struct MinMaxGradient {
    ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
    Color color = Color::white();
    Color colorMin = Color::white();
    Color colorMax = Color::white();

    MinMaxGradient() = default;
    MinMaxGradient(Color c) : color(c), colorMin(c), colorMax(c) {}
    MinMaxGradient(Color min, Color max)
        : mode(ParticleSystemGradientMode::TwoColors), color(max), colorMin(min), colorMax(max) {}
    Color Evaluate(float blend) const;
};

struct ParticleBurst {
    float time = 0;
    int count = 1;
    int cycleCount = 1;  // 0: repeats for the whole duration
    float repeatInterval = 0.01f;
};

struct ParticleMainModule {
    float duration = 5;
    bool loop = true;
    MinMaxCurve startDelay = 0.f;
    MinMaxCurve startLifetime = 5.f;
    MinMaxCurve startSpeed = 5.f;
    MinMaxCurve startSize = 1.f;
    MinMaxGradient startColor;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    int maxParticles = 1000;
};

struct ParticleEmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime = 10.f;
    std::vector<ParticleBurst> bursts;
    int burstCount() const { return static_cast<int>(bursts.size()); }
};

struct ParticleShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25;
    float radius = 1;
    float arc = 360;
    Vector3 position{0, 0, 0};
    Vector3 rotation{0, 0, 0};
    Vector3 scale{1, 1, 1};
};

struct Particle {
    float age = 0;
    float startLifetime = 0;
    Color startColor;
    float remainingLifetime() const { return startLifetime - age; }
};

class ParticleSystem : public Behaviour, private detail::AnimStepped {
  public:
    // The modules, edited in place (template builders set them before the system wakes).
    ParticleMainModule& main() { return main_; }
    const ParticleMainModule& main() const { return main_; }
    ParticleEmissionModule& emission() { return emission_; }
    const ParticleEmissionModule& emission() const { return emission_; }
    ParticleShapeModule& shape() { return shape_; }
    const ParticleShapeModule& shape() const { return shape_; }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Spawns particles now, whatever the emission settings.
    void Emit(int count);
    // Restarts (when asked) and runs the system forward by the given seconds now.
    void Simulate(float seconds, bool withChildren = true, bool restart = true);
    // Whether the system (or, with children, any of them) has particles or will emit more.
    // (Lower case: IsAlive() is the engine's "not destroyed" test every object has.)
    bool isAlive(bool withChildren = true) const;

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle of the duration.
    float time() const { return static_cast<float>(time_); }

    uint32_t randomSeed() const { return seed_; }
    void SetRandomSeed(uint32_t seed);

    void OnEnable() override;
    void OnDisable() override;

  private:
    enum class State { Stopped, Playing, Paused };

    void StepFrame() override;
    void Step(double seconds);
    void EmitBetween(double from, double to, bool inclusive);
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    bool AliveSelf() const;
    std::vector<ParticleSystem*> Family(bool withChildren) const;
    float Roll();

    ParticleMainModule main_;
    ParticleEmissionModule emission_;
    ParticleShapeModule shape_;
    std::vector<Particle> particles_;
    State state_ = State::Stopped;
    bool emitting_ = false;
    bool freshCycle_ = true;
    double time_ = 0;
    double delayLeft_ = 0;
    double rateCarry_ = 0;
    uint32_t seed_ = 0;
    std::minstd_rand random_{1};
};

}  // namespace platform
