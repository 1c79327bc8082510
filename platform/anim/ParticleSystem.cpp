/*
 * Advances particle systems as plain data: a playing system ages its particles, drops the expired
 * ones, then emits new ones for the stretch of time the step covered. Public calls with a children
 * flag fan out over a family of systems and act on each through its own state, while frame steps
 * and Simulate both end up in Step. A system that has stopped emitting stays in Playing until its
 * particle list is empty, so the state, emitting_ and the list have to change together.
 */
#include "platform/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace platform {

namespace {
// A duration this short would make a looping system spin; the system treats it as this.
constexpr double kMinDuration = 0.05;
// Most cycles one step walks; a huge step on a short looping system must not stall the frame.
constexpr int kMaxCyclesPerStep = 1000;

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

float MinMaxCurve::Evaluate(float blend) const {
    if (mode == ParticleSystemCurveMode::Constant) return constant;
    return constantMin + (constantMax - constantMin) * blend;
}

float MinMaxCurve::Max() const {
    return mode == ParticleSystemCurveMode::Constant ? constant : std::max(constantMin, constantMax);
}

Color MinMaxGradient::Evaluate(float blend) const {
    return mode == ParticleSystemGradientMode::Color ? color : Lerp(colorMin, colorMax, blend);
}

void ParticleSystem::SetRandomSeed(uint32_t seed) {
    seed_ = seed;
    random_.seed(seed + 1);  // minstd refuses a zero seed
}

// Gives a blend in [0, 1], both ends included. Each call advances the generator, so adding,
// removing or reordering calls changes what a given seed produces.
float ParticleSystem::Roll() {
    return static_cast<float>(random_() - std::minstd_rand::min()) /
           static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) const {
    if (!withChildren) return {const_cast<ParticleSystem*>(this)};
    auto family = GetComponentsInChildren<ParticleSystem>(false);
    if (family.empty() || family.front() != this)
        family.insert(family.begin(), const_cast<ParticleSystem*>(this));
    return family;
}

void ParticleSystem::Play(bool withChildren) {
    for (auto* system : Family(withChildren)) system->PlaySelf();
}

void ParticleSystem::PlaySelf() {
    if (!IsAlive() || !isActiveAndEnabled()) return;  // an inactive system cannot play
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    // A system still playing out its last particles has emitting_ false, gets past this check and
    // starts a new cycle with those particles kept.
    if (state_ == State::Playing && emitting_) return;
    state_ = State::Playing;
    emitting_ = true;
    freshCycle_ = true;
    time_ = 0;
    rateCarry_ = 0;
    delayLeft_ = std::max(0.f, main_.startDelay.Evaluate(Roll()));
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
    for (auto* system : Family(withChildren)) system->StopSelf(stopBehavior);
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
    // With particles left the state stays as it is; Step moves a playing system to Stopped once
    // the last one expires.
    if (particles_.empty()) {
        state_ = State::Stopped;
        time_ = 0;
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (auto* system : Family(withChildren))
        if (system->state_ == State::Playing) system->state_ = State::Paused;
}

void ParticleSystem::Clear(bool withChildren) {
    for (auto* system : Family(withChildren)) {
        system->particles_.clear();
        if (system->state_ == State::Playing && !system->emitting_) {
            system->state_ = State::Stopped;
            system->time_ = 0;
        }
    }
}

void ParticleSystem::Emit(int count) {
    // Spawns beyond maxParticles are dropped, not owed to a later step.
    for (int k = 0; k < count && static_cast<int>(particles_.size()) < main_.maxParticles; ++k) {
        float lifetime = main_.startLifetime.Evaluate(Roll());
        Color color = main_.startColor.Evaluate(Roll());
        particles_.push_back({0.f, lifetime, color});
    }
    // A stopped system must be Playing for Step to age these particles, but emitting_ stays false
    // so that no rate or burst emission starts with them.
    if (!particles_.empty() && state_ == State::Stopped) {
        state_ = State::Playing;
        emitting_ = false;
    }
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
    for (auto* system : Family(withChildren)) {
        if (restart) {
            system->StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
            system->PlaySelf();
        }
        // The seconds go in as given, without simulationSpeed, which StepFrame alone applies.
        system->Step(seconds);
    }
}

bool ParticleSystem::AliveSelf() const {
    return !particles_.empty() || (state_ != State::Stopped && emitting_);
}

bool ParticleSystem::isAlive(bool withChildren) const {
    for (auto* system : Family(withChildren))
        if (system->AliveSelf()) return true;
    return false;
}

void ParticleSystem::OnEnable() {
    JoinFrameSteps(detail::AnimPhase::Particles);
    if (main_.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    LeaveFrameSteps();
    particles_.clear();
    state_ = State::Stopped;
    emitting_ = false;
    time_ = 0;
}

void ParticleSystem::StepFrame() {
    if (!IsAlive() || !isActiveAndEnabled() || state_ != State::Playing) return;
    double frame = main_.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Step(frame * main_.simulationSpeed);
}

void ParticleSystem::Step(double seconds) {
    if (state_ != State::Playing || seconds <= 0) return;
    for (auto& p : particles_) p.age += static_cast<float>(seconds);
    // Expiry runs before emission, so a particle spawned later in this step starts at age 0 and is
    // not tested until the next one.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.startLifetime; });

    double left = seconds;
    // The start delay uses up the step first: a delay of 0.3 s and a step of 0.5 s leave 0.2 s for
    // emission.
    if (emitting_ && delayLeft_ > 0) {
        double used = std::min(delayLeft_, left);
        delayLeft_ -= used;
        left -= used;
    }
    const double duration = std::max<double>(main_.duration, kMinDuration);
    for (int cycles = 0; emitting_ && delayLeft_ <= 0 && left > 0 && cycles < kMaxCyclesPerStep; ++cycles) {
        double span = std::min(left, duration - time_);
        EmitBetween(time_, time_ + span, freshCycle_);
        freshCycle_ = false;
        time_ += span;
        left -= span;
        // The tolerance closes the cycle when rounding leaves time_ just short of the duration.
        if (time_ >= duration - 1e-9) {
            if (main_.loop) {
                time_ = 0;
                freshCycle_ = true;
            } else {
                time_ = duration;
                emitting_ = false;
            }
        }
    }
    // A burst at the very start fires on the first step even when the delay took all of it.
    if (emitting_ && delayLeft_ <= 0 && freshCycle_ && time_ == 0) {
        EmitBetween(0, 0, true);
        freshCycle_ = false;
    }
    if (!emitting_ && particles_.empty()) {
        state_ = State::Stopped;
        time_ = 0;
    }
}

// Emits for one stretch of a cycle. The range leaves out its start unless inclusive is set, so a
// burst exactly on a step boundary fires once: with steps 0 to 0.25 and 0.25 to 0.5, a burst at
// 0.25 belongs to the first.
void ParticleSystem::EmitBetween(double from, double to, bool inclusive) {
    if (!emission_.enabled) return;
    rateCarry_ += std::max(0.f, emission_.rateOverTime.Evaluate(Roll())) * (to - from);
    int count = static_cast<int>(std::floor(rateCarry_));
    // The fraction carries over: at a rate of 10 and steps of 0.16 s, the first gives 1.6, so 1
    // particle and 0.6 carried; the second reaches 2.2 and emits 2.
    rateCarry_ -= count;
    for (const auto& burst : emission_.bursts) {
        int cycles = burst.cycleCount > 0 ? burst.cycleCount : kMaxCyclesPerStep;
        double interval = std::max(1e-4f, burst.repeatInterval);
        for (int k = 0; k < cycles; ++k) {
            double at = burst.time + k * interval;
            if (at > to) break;
            if (inclusive ? at >= from : at > from) count += std::max(0, burst.count);
        }
    }
    Emit(count);
}

}  // namespace platform
