#pragma once
// Animator controllers: the state machines animators run. A template builder
// describes one in a plain struct (or a JSON asset names it), and the
// description is compiled once into an immutable, shared controller.
//
// The description, in C++ (designated initialisers read well) or JSON:
//
//   {
//     "name": "LockButton",                      optional, used in logs
//     "clips": [                                  every clip the states play
//       {"name": "Shake", "length": 0.5, "loop": false,
//        "events": [{"time": 0.25, "function": "OnHoldStart",
//                    "string": "", "float": 0, "int": 0}]}
//     ],
//     "parameters": [                             Float, Int, Bool or Trigger
//       {"name": "shake", "type": "Trigger"},
//       {"name": "IsFinished", "type": "Bool", "default": false}
//     ],
//     "layers": [
//       {"name": "Base Layer", "defaultState": "Idle", "weight": 1,
//        "states": [
//          {"name": "Idle", "clip": "Idle"},      the clip by name
//          {"name": "Shake"},                     no clip named: the clip named like the state
//          {"name": "Pop", "length": 0.3, "loop": false, "speed": 2, "tag": "fx"}
//                                                 a length: a clip of its own, named like the state
//        ],
//        "transitions": [
//          {"from": "Idle", "to": "Shake",
//           "conditions": [{"parameter": "shake", "mode": "If"}]},
//          {"from": "Shake", "to": "Idle", "hasExitTime": true, "exitTime": 1},
//          {"from": "Any", "to": "Idle", "duration": 0.25,
//           "conditions": [{"parameter": "IsFinished", "mode": "IfNot"}]}
//        ]}
//     ]
//   }
//
// With no "layers", top-level "states", "transitions" and "defaultState" make
// one layer named "Base Layer". A state's full path is "<layer>.<state>"
// ("Base Layer.Idle"); the animator finds states by the hash of either name.
// Condition modes: If / IfNot (bool and trigger), Greater / Less (int and
// float), Equals / NotEqual (int). A transition fires when all its conditions
// hold and, with an exit time, once the state's normalized time reaches it
// (every loop for a looping state and an exit time below 1); triggers it used
// are consumed. "duration" is the cross-fade in seconds. A state without a
// clip lasts 0 s. Mistakes (unknown clips, states or parameters, duplicates)
// are logged as errors and the faulty entry is left out.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace platform {

namespace detail {
// The 32-bit name hash states and parameters are found by (Animator::StringToHash).
int32_t AnimatorNameHash(std::string_view name);
}  // namespace detail

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

// The records have constructors for the usual shapes, so a builder writes
// {"Idle", 1.f, true} for a clip or {"Idle", "Shake", {{"shake"}}} for a transition.
struct AnimatorControllerDescription {
    struct Clip {
        std::string name;
        float length = 0;
        bool loop = false;
        std::vector<AnimationEvent> events;

        Clip() = default;
        Clip(std::string name_, float length_, bool loop_ = false, std::vector<AnimationEvent> events_ = {})
            : name(std::move(name_)), length(length_), loop(loop_), events(std::move(events_)) {}
    };
    struct Parameter {
        std::string name;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Trigger;
        float defaultFloat = 0;
        int32_t defaultInt = 0;
        bool defaultBool = false;

        Parameter() = default;
        Parameter(std::string name_,
                  AnimatorControllerParameterType type_ = AnimatorControllerParameterType::Trigger)
            : name(std::move(name_)), type(type_) {}
    };
    struct State {
        std::string name;
        std::string clip;   // empty: the clip named like the state, or `length` below
        float length = -1;  // >= 0: a clip of its own with this length and `loop`
        bool loop = false;
        float speed = 1;
        std::string tag;

        State() = default;
        State(std::string name_, std::string clip_ = {}) : name(std::move(name_)), clip(std::move(clip_)) {}
        // A state with a clip of its own, named like it.
        static State WithLength(std::string name, float length, bool loop = false) {
            State s(std::move(name));
            s.length = length;
            s.loop = loop;
            return s;
        }
    };
    struct Condition {
        std::string parameter;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;

        Condition() = default;
        Condition(std::string parameter_, AnimatorConditionMode mode_ = AnimatorConditionMode::If,
                  float threshold_ = 0)
            : parameter(std::move(parameter_)), mode(mode_), threshold(threshold_) {}
    };
    struct Transition {
        std::string from;  // a state name, or "Any" for the any-state
        std::string to;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;  // normalized
        float duration = 0;  // seconds

        Transition() = default;
        Transition(std::string from_, std::string to_, std::vector<Condition> conditions_ = {})
            : from(std::move(from_)), to(std::move(to_)), conditions(std::move(conditions_)) {}
        // Taken when the state reaches its exit time (1: when it has played once).
        static Transition AtExit(std::string from, std::string to, float exitTime = 1) {
            Transition t(std::move(from), std::move(to));
            t.hasExitTime = true;
            t.exitTime = exitTime;
            return t;
        }
    };
    struct Layer {
        std::string name = "Base Layer";
        std::string defaultState;  // empty: the first state
        float weight = 1;
        std::vector<State> states;
        std::vector<Transition> transitions;

        Layer() = default;
        Layer(std::vector<State> states_, std::vector<Transition> transitions_ = {},
              std::string name_ = "Base Layer")
            : name(std::move(name_)), states(std::move(states_)), transitions(std::move(transitions_)) {}
    };

    std::string name;
    std::vector<Clip> clips;
    std::vector<Parameter> parameters;
    std::vector<Layer> layers;
};

struct AnimatorControllerParameter {
    std::string name;
    int32_t nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Trigger;
    float defaultFloat = 0;
    int32_t defaultInt = 0;
    bool defaultBool = false;
};

class RuntimeAnimatorController {
  public:
    // The compiled machine (read by the animator; readable by tools and tests).
    struct StateData {
        std::string name;
        std::string fullPath;
        int32_t shortNameHash = 0;
        int32_t fullPathHash = 0;
        std::string tag;
        int32_t tagHash = 0;
        float speed = 1;
        std::shared_ptr<const AnimationClip> clip;  // none: an empty state
        // Its clip fires no events and nothing leads out of it (no transition from it and none
        // from any state): a step in it only moves its time.
        bool quiet = false;
    };
    struct ConditionData {
        int parameter = 0;  // index into parameters()
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
    };
    struct TransitionData {
        int to = 0;
        std::vector<ConditionData> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
        float duration = 0;
    };
    struct LayerData {
        std::string name;
        float weight = 1;
        int defaultState = -1;
        std::vector<StateData> states;
        std::vector<TransitionData> anyStateTransitions;
        std::vector<std::vector<TransitionData>> transitions;  // per state
    };

    // Compiles a description; mistakes are logged and left out.
    static std::shared_ptr<const RuntimeAnimatorController> Create(
        const AnimatorControllerDescription& description);
    // Reads the JSON form; none (and a logged error) when the text is not one.
    static std::shared_ptr<const RuntimeAnimatorController> FromJson(std::string_view json);
    // Loads resources/<path>.json through the resource cache; none when missing or broken.
    static std::shared_ptr<const RuntimeAnimatorController> Load(const std::string& path);
    // The JSON form into a description; throws ArgumentException on a malformed text.
    static AnimatorControllerDescription ParseDescription(std::string_view json);

    const std::string& name() const { return name_; }
    const std::vector<std::shared_ptr<const AnimationClip>>& animationClips() const { return clips_; }
    std::shared_ptr<const AnimationClip> FindClip(std::string_view name) const;
    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    const std::vector<LayerData>& layers() const { return layers_; }

  private:
    std::string name_;
    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<LayerData> layers_;
};

}  // namespace platform
