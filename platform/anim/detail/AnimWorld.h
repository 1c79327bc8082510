#pragma once
// The per-engine list of components the animation facility steps once a frame,
// in the engine's tween phase (after Update and the routines, before
// LateUpdate): animators first, then particle systems, then trails.
//
// The list hooks itself into the current engine the first time a component
// joins; the hook owns the list, so the list goes away with its engine and a
// new engine gets a fresh one. Components join while enabled and leave when
// disabled or destroyed; joining and leaving during a step is safe (a leaver is
// skipped, a joiner is stepped from the next frame).
#include <cstddef>
#include <memory>
#include <vector>

namespace platform {
class Engine;
}

namespace platform::detail {

enum class AnimPhase { Animators = 0, Particles = 1, Trails = 2 };

class AnimWorld;

// Base of a component the facility steps each frame.
class AnimStepped {
  public:
    AnimStepped() = default;
    AnimStepped(const AnimStepped&) = delete;
    AnimStepped& operator=(const AnimStepped&) = delete;
    virtual ~AnimStepped();

    // One frame's step; the component reads the frame clock itself.
    virtual void StepFrame() = 0;

  protected:
    void JoinFrameSteps(AnimPhase phase);
    void LeaveFrameSteps();
    bool InFrameSteps() const { return slot_ != kNoSlot; }

  private:
    friend class AnimWorld;
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);
    std::weak_ptr<AnimWorld> world_;
    size_t slot_ = kNoSlot;
    AnimPhase phase_ = AnimPhase::Animators;
};

class AnimWorld {
  public:
    // The list of the current engine, hooked on first use; none without an engine.
    static std::shared_ptr<AnimWorld> ForCurrentEngine();

  private:
    friend class AnimStepped;
    void Add(AnimStepped* member);
    void Remove(AnimStepped* member);
    void Step();
    void Compact();

    Engine* engine_ = nullptr;
    std::vector<AnimStepped*> lists_[3];
    bool dirty_ = false;
    int stepping_ = 0;
};

}  // namespace platform::detail
