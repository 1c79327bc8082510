#pragma once
// The animator: runs a controller's state machine on its object. Each layer is
// in one state (or cross-fading into a next one); its normalized time grows by
// the frame time x animator speed x state speed / clip length (past 1 for a
// clip that does not loop, so "normalizedTime >= 1" tells it has played out).
// Parameters (float, int, bool, trigger) drive the transitions; a trigger stays
// set until a transition uses it or it is reset.
//
// Animators step in the engine's tween phase (after Update and the routines,
// before LateUpdate), with scaled or unscaled frame time per their update
// mode, while active and enabled. Play and CrossFade take effect at once, so
// the state (its name, length, time) reads back straight after the call.
// Disabling the animator (or its object) drops its state: it starts again
// from the default states and parameter defaults when enabled, unless told to
// keep its state. Clip events are raised on `animationEvent` and handed to every
// AnimationEventReceiver on the object.
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/detail/AnimWorld.h"
#include "platform/bus/Event.h"
#include "platform/engine/Component.h"

namespace platform {

enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

struct AnimatorStateInfo {
    int32_t fullPathHash = 0;
    int32_t shortNameHash = 0;
    int32_t tagHash = 0;
    float normalizedTime = 0;
    float length = 0;  // seconds at the state's speed
    float speed = 1;
    float speedMultiplier = 1;
    bool loop = false;

    // Whether the state is the one named (its full path or its own name).
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};

struct AnimatorClipInfo {
    std::shared_ptr<const AnimationClip> clip;
    float weight = 1;
};

class Animator : public Behaviour, private detail::AnimStepped {
  public:
    static int32_t StringToHash(std::string_view name) { return detail::AnimatorNameHash(name); }

    // The machine; setting one binds the animator to its default states.
    const RuntimeAnimatorController* runtimeAnimatorController() const { return controller_.get(); }
    const std::shared_ptr<const RuntimeAnimatorController>& controller() const { return controller_; }
    void SetRuntimeAnimatorController(std::shared_ptr<const RuntimeAnimatorController> controller);

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    // AnimatePhysics steps with the scaled frame time, like Normal.
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    bool keepAnimatorStateOnDisable() const { return keepStateOnDisable_; }
    void SetKeepAnimatorStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

    // Parameters. An unknown name (or one of another type) logs a warning and changes nothing.
    void SetTrigger(const std::string& name);
    void SetTrigger(int32_t id);
    void ResetTrigger(const std::string& name);
    void ResetTrigger(int32_t id);
    void SetBool(const std::string& name, bool value);
    void SetBool(int32_t id, bool value);
    bool GetBool(const std::string& name) const;  // also reads a trigger
    bool GetBool(int32_t id) const;
    void SetInteger(const std::string& name, int32_t value);
    void SetInteger(int32_t id, int32_t value);
    int32_t GetInteger(const std::string& name) const;
    int32_t GetInteger(int32_t id) const;
    void SetFloat(const std::string& name, float value);
    void SetFloat(int32_t id, float value);
    float GetFloat(const std::string& name) const;
    float GetFloat(int32_t id) const;
    int parameterCount() const;
    const std::vector<AnimatorControllerParameter>& parameters() const;

    // Jumps to a state (by name or by the hash of its full path or own name) at a
    // normalized time; layer -1 takes the first layer that has the state. Without
    // a time, a state already playing keeps its time and another starts at 0.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int32_t stateNameHash, int layer = -1, float normalizedTime = kKeepTime);
    void PlayInFixedTime(const std::string& stateName, int layer = -1, float fixedTime = kKeepTime);
    void PlayInFixedTime(int32_t stateNameHash, int layer = -1, float fixedTime = kKeepTime);
    // Cross-fades into a state over a share of the current state's length (or seconds).
    void CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0);
    void CrossFade(int32_t stateNameHash, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0);
    void CrossFadeInFixedTime(const std::string& stateName, float transitionDuration, int layer = -1,
                              float fixedTimeOffset = 0);
    void CrossFadeInFixedTime(int32_t stateNameHash, float transitionDuration, int layer = -1,
                              float fixedTimeOffset = 0);

    // State of a layer (the source state while cross-fading).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    int GetCurrentAnimatorClipInfoCount(int layer) const;
    bool HasState(int layer, int32_t stateId) const;
    // The name of the layer's current state; empty without one.
    const std::string& GetCurrentStateName(int layer) const;

    int layerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(const std::string& layerName) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Back to the default states at time 0 with the parameters at their defaults.
    void Rebind();
    // Steps the machine by the given seconds now (scaled by the animator speed).
    void Update(float deltaTime);
    using Behaviour::Update;

    // Clip events, as their playback passes them.
    Event<const AnimationEvent&> animationEvent;

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct LayerState {
        int state = -1;
        double time = 0;    // normalized
        bool fresh = true;  // entered and not advanced yet: events at its start time fire
        int next = -1;
        double nextTime = 0;
        bool nextFresh = true;
        double transitionElapsed = 0;
        double transitionDuration = 0;
        float weight = 1;
    };
    struct ParameterValue {
        float f = 0;
        int32_t i = 0;
        bool b = false;
    };
    struct PendingEvent {
        const AnimationEvent* event;
        double at;  // position in the frame's playback, for ordering
    };

    void StepFrame() override;
    void Advance(float deltaTime);
    // Most frames of most animators: every layer plays a state whose clip has no events and that
    // nothing leads out of (no transition from it or from any state, no fade under way). Such a
    // step only moves the times on, as the full step would; false (nothing done) for any other.
    bool AdvanceQuietly(double seconds);
    // The full step: transitions, fades and clip events. Kept out of line, so the quiet step
    // every animator takes every frame does not pay for setting up this one.
    [[gnu::noinline]] void AdvanceFully(double seconds);
    void AdvanceState(const RuntimeAnimatorController::StateData& state, double& time, bool& fresh,
                      double seconds, std::vector<PendingEvent>& events);
    bool ConditionsHold(const RuntimeAnimatorController::TransitionData& transition) const;
    void ConsumeTriggers(const RuntimeAnimatorController::TransitionData& transition);
    void Enter(int layerIndex, int state, double normalizedTime, double fadeSeconds);
    int ParameterIndex(int32_t id, std::string_view nameForLog, AnimatorControllerParameterType type,
                       bool triggerAsBool) const;
    bool FindState(int32_t hash, int layer, int& layerOut, int& stateOut) const;
    void PlayAt(int32_t hash, std::string_view nameForLog, int layer, float time, bool fixed);
    void FadeTo(int32_t hash, std::string_view nameForLog, int layer, float duration, bool fixed,
                float offset);
    const RuntimeAnimatorController::StateData* StateOf(int layer, int state) const;
    bool ValidLayer(int layer, const char* what) const;
    AnimatorStateInfo InfoOf(int layer, int state, double time) const;

    std::shared_ptr<const RuntimeAnimatorController> controller_;
    std::vector<LayerState> layers_;
    std::vector<ParameterValue> values_;
    float speed_ = 1;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable_ = false;
    bool needsRebind_ = false;
};

namespace detail {

// An animator steps in the tween phase; its Update(float) is the manual step, and that overload
// hides from the general check that the per-frame Update() is still Behaviour's empty one, which
// would put every animator in the Update walk for nothing.
template <>
constexpr bool OverridesUpdate<Animator>() {
    // Stops compiling once Animator overrides Update(): then the general check is needed again.
    constexpr void (Behaviour::*perFrame)() = &Animator::Update;
    (void)perFrame;
    return false;
}

}  // namespace detail

}  // namespace platform
