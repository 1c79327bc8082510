/*
 * Turns the description of an animation state machine, read from JSON text or filled in by code,
 * into a shared controller that is const once handed out. Text passes through ParseDescription,
 * which throws on a malformed shape, and then through Create, which logs mistakes in the content
 * and carries on without the bad part. Create runs a builder over the description: clips and
 * parameters first, then layers, whose states and transitions refer to them by pointer or index.
 * FromJson turns a parse failure into a logged error and null, while Load goes through the
 * resource cache and the asset reader registered at startup.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"

namespace platform {

namespace detail {

// Names become ids by folding in one byte at a time, so "a" gives 0xE40C292C, which reads as
// -468965076 once signed. Negative ids are normal, and changing the constants would break any id
// kept outside the program.
int32_t AnimatorNameHash(std::string_view name) {
    // FNV-1a: stable across runs and platforms, so hashes may be kept in statics.
    uint32_t hash = 2166136261u;
    // The bytes are taken as unsigned because a signed char above 127 would sign-extend and
    // disturb the upper bits, making the result depend on the platform.
    for (unsigned char c : name) {
        hash ^= c;
        // Unsigned multiplication wraps modulo 2^32, which the hash relies on; the same step on a
        // signed integer would be undefined on overflow.
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

// The resource-cache form of a controller: Resources::Load reads the JSON file
// into one of these; the controller itself is shared and outlives the asset.
class AnimatorControllerAsset : public ScriptableObject {
  public:
    std::shared_ptr<const RuntimeAnimatorController> controller;
};

}  // namespace detail

namespace {

using Json = nlohmann::json;

// The registration is a side effect of initializing this constant, so it happens during static
// initialization. The reader has no catch of its own: malformed JSON throws out of it to whoever
// runs the reader.
const bool kAssetTypeRegistered = [] {
    TypeRegistry::Register<detail::AnimatorControllerAsset>([](std::string_view json, Object& target) {
        auto description = RuntimeAnimatorController::ParseDescription(json);
        static_cast<detail::AnimatorControllerAsset&>(target).controller =
            RuntimeAnimatorController::Create(description);
    });
    return true;
}();

// BuildLayer makes this test before it looks for a state, so these three spellings are reserved as
// a transition's source. As a target they get no special treatment and must name a real state.
bool IsAnyState(const std::string& name) {
    return name == "Any" || name == "AnyState" || name == "Any State";
}

const char* TypeText(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float:
            return "Float";
        case AnimatorControllerParameterType::Int:
            return "Int";
        case AnimatorControllerParameterType::Bool:
            return "Bool";
        case AnimatorControllerParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}

// Decides which tests make sense for a parameter: on/off tests for Bool and Trigger, ordering for
// Int and Float, equality for Int alone. Equals on a Float is refused, for example, and that costs
// the whole transition in BuildLayer.
bool ModeFits(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
    using T = AnimatorControllerParameterType;
    switch (mode) {
        case AnimatorConditionMode::If:
        case AnimatorConditionMode::IfNot:
            return type == T::Bool || type == T::Trigger;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return type == T::Int || type == T::Float;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            return type == T::Int;
    }
    return false;
}

// Working state for one Create call. It keeps a reference to the description, which must outlive
// it, and collects clips and parameters that Create copies out at the end. AddClipsAndParameters
// must run before the first BuildLayer, or names in states and conditions would not resolve.
class Compiler {
  public:
    explicit Compiler(const AnimatorControllerDescription& d) : d_(d) {}

    void Error(const std::string& message) const {
        Debug::LogError("Animator controller '" + d_.name + "': " + message);
    }

    std::shared_ptr<const AnimationClip> FindClip(const std::string& name) const {
        for (auto& clip : clips_)
            if (clip->name() == name) return clip;
        return nullptr;
    }

    // Adds the clip without checking for a clip of the same name, so callers look it up with
    // FindClip first; that keeps names unique. All corrections are made before the clip is built,
    // since it is const afterwards.
    std::shared_ptr<const AnimationClip> MakeClip(const std::string& name, float length, bool loop,
                                                  std::vector<AnimationEvent> events) {
        if (length < 0) {
            Error("clip '" + name + "' has a negative length; 0 is used");
            length = 0;
        }
        // A stable sort keeps events that share a time in the order they were described.
        std::stable_sort(events.begin(), events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        for (auto& e : events) {
            if (e.time < 0 || e.time > length) {
                Error("event '" + e.functionName + "' of clip '" + name +
                      "' lies outside the clip; it is clamped");
                // Clamping after the sort cannot upset the order: with length 2, times -0.5, 1 and
                // 3 become 0, 1 and 2.
                e.time = std::clamp(e.time, 0.f, length);
            }
        }
        auto clip = std::make_shared<const AnimationClip>(name, length, loop, std::move(events));
        clips_.push_back(clip);
        return clip;
    }

    // The index returned is stored in conditions and stays valid in the finished controller,
    // because parameters are appended and never reordered, then copied over as they stand.
    int FindParameter(const std::string& name) const {
        for (size_t k = 0; k < parameters_.size(); ++k)
            if (parameters_[k].name == name) return static_cast<int>(k);
        return -1;
    }

    // Clips and parameters first: states and conditions refer to them.
    void AddClipsAndParameters() {
        for (auto& c : d_.clips) {
            if (c.name.empty()) {
                Error("a clip has no name; it is left out");
            } else if (FindClip(c.name)) {
                Error("clip '" + c.name + "' is described twice; the first is kept");
            } else {
                MakeClip(c.name, c.length, c.loop, c.events);
            }
        }
        for (auto& p : d_.parameters) {
            if (p.name.empty()) {
                Error("a parameter has no name; it is left out");
            } else if (FindParameter(p.name) >= 0) {
                Error("parameter '" + p.name + "' is described twice; the first is kept");
            } else {
                parameters_.push_back({p.name, detail::AnimatorNameHash(p.name), p.type, p.defaultFloat,
                                       p.defaultInt, p.defaultBool});
            }
        }
    }

    // Works in three passes: states, default state, transitions. All states must be in place
    // before transitions are resolved, so that a transition may name a state described later.
    RuntimeAnimatorController::LayerData BuildLayer(const AnimatorControllerDescription::Layer& l) {
        RuntimeAnimatorController::LayerData layer;
        layer.name = l.name;
        layer.weight = l.weight;
        // Gives the position among the states kept, not among those described: after "Idle", a
        // nameless entry and "Run", the index of "Run" is 1.
        auto findState = [&](const std::string& name) {
            for (size_t k = 0; k < layer.states.size(); ++k)
                if (layer.states[k].name == name) return static_cast<int>(k);
            return -1;
        };
        for (auto& s : l.states) {
            if (s.name.empty()) {
                Error("a state of layer '" + l.name + "' has no name; it is left out");
                continue;
            }
            if (findState(s.name) >= 0) {
                Error("state '" + s.name + "' of layer '" + l.name +
                      "' is described twice; the first is kept");
                continue;
            }
            RuntimeAnimatorController::StateData state;
            state.name = s.name;
            state.fullPath = l.name + "." + s.name;
            state.shortNameHash = detail::AnimatorNameHash(state.name);
            state.fullPathHash = detail::AnimatorNameHash(state.fullPath);
            state.tag = s.tag;
            state.tagHash = detail::AnimatorNameHash(s.tag);
            state.speed = s.speed;
            // The clip comes from one of three places. A named clip is looked up; otherwise a
            // length of 0 or more asks for a clip named after the state, made here if none exists;
            // otherwise a clip with the state's name is used if there is one. A state "Run" with
            // length 0.5 and no clip thus creates a 0.5 second clip "Run", which a later layer's
            // "Run" can share.
            if (!s.clip.empty()) {
                state.clip = FindClip(s.clip);
                if (!state.clip)
                    Error("state '" + s.name + "' plays unknown clip '" + s.clip + "'; it stays empty");
            } else if (s.length >= 0) {
                state.clip = FindClip(s.name);
                if (!state.clip) {
                    state.clip = MakeClip(s.name, s.length, s.loop, {});
                } else if (state.clip->length() != s.length || state.clip->isLooping() != s.loop) {
                    Error("state '" + s.name + "' gives its own length but clip '" + s.name +
                          "' exists with another; the clip is used");
                }
            } else {
                state.clip = FindClip(s.name);
            }
            layer.states.push_back(std::move(state));
        }
        // One list per kept state, at the same index as the state. Sizing it here, once the states
        // are final, is what makes the indexing by source state below valid.
        layer.transitions.resize(layer.states.size());
        if (l.defaultState.empty()) {
            // -1 stands for no default, which happens just when the layer kept no states.
            layer.defaultState = layer.states.empty() ? -1 : 0;
        } else {
            layer.defaultState = findState(l.defaultState);
            if (layer.defaultState < 0) {
                Error("default state '" + l.defaultState + "' of layer '" + l.name +
                      "' does not exist; the first state is used");
                layer.defaultState = layer.states.empty() ? -1 : 0;
            }
        }
        for (auto& t : l.transitions) {
            std::string label = "transition '" + t.from + "' -> '" + t.to + "' of layer '" + l.name + "'";
            bool any = IsAnyState(t.from);
            // The -1 for any state is not a failed lookup, which is why the check below tests the
            // flag as well.
            int from = any ? -1 : findState(t.from);
            int to = findState(t.to);
            if ((!any && from < 0) || to < 0) {
                Error(label + " names an unknown state; it is left out");
                continue;
            }
            // Without a condition or an exit time, nothing would say when the transition is to be
            // taken.
            if (t.conditions.empty() && !t.hasExitTime) {
                Error(label + " has neither conditions nor an exit time; it is left out");
                continue;
            }
            RuntimeAnimatorController::TransitionData transition;
            transition.to = to;
            transition.hasExitTime = t.hasExitTime;
            // Negative times are raised to 0 without a log entry, so -0.2 becomes 0.
            transition.exitTime = std::max(0.f, t.exitTime);
            transition.duration = std::max(0.f, t.duration);
            bool ok = true;
            // One bad condition drops the whole transition; dropping just the condition would
            // leave a transition that fires more readily than described. The flag is needed
            // because the break leaves the inner loop alone.
            for (auto& c : t.conditions) {
                int p = FindParameter(c.parameter);
                if (p < 0) {
                    Error(label + " tests unknown parameter '" + c.parameter + "'; it is left out");
                    ok = false;
                    break;
                }
                if (!ModeFits(c.mode, parameters_[p].type)) {
                    Error(label + " tests " + TypeText(parameters_[p].type) + " parameter '" + c.parameter +
                          "' with a mode that does not fit it; it is left out");
                    ok = false;
                    break;
                }
                transition.conditions.push_back({p, c.mode, c.threshold});
            }
            if (!ok) continue;
            // Both kinds of list keep the order of the description, so reordering transitions
            // there reorders them here.
            if (any) {
                layer.anyStateTransitions.push_back(std::move(transition));
            } else {
                layer.transitions[from].push_back(std::move(transition));
            }
        }
        return layer;
    }

    const AnimatorControllerDescription& d_;
    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    std::vector<AnimatorControllerParameter> parameters_;
};

// ---- JSON reading

[[noreturn]] void Malformed(const std::string& what) {
    // Used for errors of shape, which abandon the whole text, unlike the builder's logged errors.
    // Being noreturn, it lets ReadType and ReadMode end without a return value.
    throw ArgumentException("animator controller JSON: " + what);
}

// An explicit null counts as a missing key, so the readers below fall back to their defaults for
// it. The pointer leads into the document and is valid while that lives.
const Json* Member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

std::string ReadString(const Json& object, const char* key, std::string fallback = {}) {
    const Json* v = Member(object, key);
    if (!v) return fallback;
    if (!v->is_string()) Malformed(std::string("'") + key + "' must be a text");
    return v->get<std::string>();
}

float ReadFloat(const Json& object, const char* key, float fallback) {
    const Json* v = Member(object, key);
    if (!v) return fallback;
    if (!v->is_number()) Malformed(std::string("'") + key + "' must be a number");
    return v->get<float>();
}

bool ReadBool(const Json& object, const char* key, bool fallback) {
    const Json* v = Member(object, key);
    if (!v) return fallback;
    if (!v->is_boolean()) Malformed(std::string("'") + key + "' must be true or false");
    return v->get<bool>();
}

// The empty list is static so that a reference to it can be returned. Entries are checked here
// because a lookup in a non-object finds nothing: a stray 3 in "states" would otherwise read as a
// state with every field at its default.
const Json& ReadArray(const Json& object, const char* key) {
    static const Json empty = Json::array();
    const Json* v = Member(object, key);
    if (!v) return empty;
    if (!v->is_array()) Malformed(std::string("'") + key + "' must be a list");
    for (auto& item : *v)
        if (!item.is_object()) Malformed(std::string("every entry of '") + key + "' must be an object");
    return *v;
}

// Matching is exact, including case: "float" is an unknown type and throws.
AnimatorControllerParameterType ReadType(const std::string& text) {
    if (text == "Float") return AnimatorControllerParameterType::Float;
    if (text == "Int") return AnimatorControllerParameterType::Int;
    if (text == "Bool") return AnimatorControllerParameterType::Bool;
    if (text == "Trigger") return AnimatorControllerParameterType::Trigger;
    Malformed("unknown parameter type '" + text + "'");
}

AnimatorConditionMode ReadMode(const std::string& text) {
    if (text == "If") return AnimatorConditionMode::If;
    if (text == "IfNot") return AnimatorConditionMode::IfNot;
    if (text == "Greater") return AnimatorConditionMode::Greater;
    if (text == "Less") return AnimatorConditionMode::Less;
    if (text == "Equals") return AnimatorConditionMode::Equals;
    if (text == "NotEqual") return AnimatorConditionMode::NotEqual;
    Malformed("unknown condition mode '" + text + "'");
}

// Also reads the short form, where the whole document serves as the single layer.
AnimatorControllerDescription::Layer ReadLayer(const Json& j, std::string defaultName) {
    AnimatorControllerDescription::Layer layer;
    layer.name = ReadString(j, "name", std::move(defaultName));
    layer.defaultState = ReadString(j, "defaultState");
    layer.weight = ReadFloat(j, "weight", 1);
    for (auto& s : ReadArray(j, "states")) {
        AnimatorControllerDescription::State state;
        state.name = ReadString(s, "name");
        state.clip = ReadString(s, "clip");
        // -1 marks a length that was not given, which BuildLayer tells apart from a real length of
        // 0.
        state.length = ReadFloat(s, "length", -1);
        state.loop = ReadBool(s, "loop", false);
        state.speed = ReadFloat(s, "speed", 1);
        state.tag = ReadString(s, "tag");
        layer.states.push_back(std::move(state));
    }
    for (auto& t : ReadArray(j, "transitions")) {
        AnimatorControllerDescription::Transition transition;
        transition.from = ReadString(t, "from");
        transition.to = ReadString(t, "to");
        // Giving "exitTime" does not switch this on. A transition with an exit time but neither
        // this flag nor conditions is left out by BuildLayer.
        transition.hasExitTime = ReadBool(t, "hasExitTime", false);
        transition.exitTime = ReadFloat(t, "exitTime", 1);
        transition.duration = ReadFloat(t, "duration", 0);
        for (auto& c : ReadArray(t, "conditions")) {
            // With no mode given, the condition is an on/off test. That suits Bool and Trigger; on
            // a Float or Int parameter the mode does not fit, and the transition is dropped.
            transition.conditions.push_back({ReadString(c, "parameter"),
                                             ReadMode(ReadString(c, "mode", "If")),
                                             ReadFloat(c, "threshold", 0)});
        }
        layer.transitions.push_back(std::move(transition));
    }
    return layer;
}

}  // namespace

// Returns a controller even when parts of the description were rejected, so a non-null result does
// not mean that everything in it was accepted.
std::shared_ptr<const RuntimeAnimatorController> RuntimeAnimatorController::Create(
    const AnimatorControllerDescription& description) {
    auto controller = std::make_shared<RuntimeAnimatorController>();
    Compiler compiler(description);
    compiler.AddClipsAndParameters();
    controller->name_ = description.name;
    for (auto& l : description.layers) controller->layers_.push_back(compiler.BuildLayer(l));
    for (LayerData& layer : controller->layers_)
        for (size_t k = 0; k < layer.states.size(); ++k) {
            StateData& state = layer.states[k];
            // Marks states that can be stepped by moving time alone. It has to wait until the
            // layer is complete, since it depends on the transitions. A single any-state
            // transition makes every state of its layer non-quiet, even one with no way out of its
            // own. Anything new that needs the full step must be added to this test.
            state.quiet = layer.anyStateTransitions.empty() && k < layer.transitions.size() &&
                          layer.transitions[k].empty() && (!state.clip || state.clip->events().empty());
        }
    controller->clips_ = compiler.clips_;
    controller->parameters_ = compiler.parameters_;
    return controller;
}

AnimatorControllerDescription RuntimeAnimatorController::ParseDescription(std::string_view json) {
    // With exceptions turned off, the parser returns a discarded value on bad syntax, so the
    // failure is reported in the same form as the other malformed input.
    Json doc = Json::parse(json, nullptr, false);
    if (doc.is_discarded()) Malformed("not valid JSON");
    if (!doc.is_object()) Malformed("the text must be an object");
    AnimatorControllerDescription d;
    d.name = ReadString(doc, "name");
    for (auto& c : ReadArray(doc, "clips")) {
        AnimatorControllerDescription::Clip clip;
        clip.name = ReadString(c, "name");
        clip.length = ReadFloat(c, "length", 0);
        clip.loop = ReadBool(c, "loop", false);
        for (auto& e : ReadArray(c, "events")) {
            clip.events.push_back({ReadFloat(e, "time", 0), ReadString(e, "function"),
                                   ReadString(e, "string"), ReadFloat(e, "float", 0),
                                   static_cast<int32_t>(ReadFloat(e, "int", 0))});
        }
        d.clips.push_back(std::move(clip));
    }
    for (auto& p : ReadArray(doc, "parameters")) {
        AnimatorControllerDescription::Parameter parameter;
        parameter.name = ReadString(p, "name");
        parameter.type = ReadType(ReadString(p, "type", "Trigger"));
        // The JSON kind, not the declared type, picks the fields to fill. A default of 2.5 sets
        // the float to 2.5 and the integer to 2, by truncation; true or false sets the bool alone.
        if (const Json* v = Member(p, "default")) {
            if (v->is_boolean()) {
                parameter.defaultBool = v->get<bool>();
            } else if (v->is_number()) {
                parameter.defaultFloat = v->get<float>();
                parameter.defaultInt = v->get<int32_t>();
            } else {
                Malformed("the default of parameter '" + parameter.name + "' must be a number or true/false");
            }
        }
        d.parameters.push_back(std::move(parameter));
    }
    // "layers" takes precedence, and top-level "states" are then ignored. With neither, the
    // controller has no layers.
    if (Member(doc, "layers")) {
        for (auto& l : ReadArray(doc, "layers")) d.layers.push_back(ReadLayer(l, "Base Layer"));
    } else if (Member(doc, "states")) {
        d.layers.push_back(ReadLayer(doc, "Base Layer"));
        // In the short form "name" belongs to the controller, yet ReadLayer has just taken it as
        // the layer's name. Resetting it here, before Create builds the full paths, gives "Base
        // Layer.Run" whatever the controller is called.
        d.layers.back().name = "Base Layer";
    }
    return d;
}

// Callers must expect null: a parse failure is logged instead of thrown.
std::shared_ptr<const RuntimeAnimatorController> RuntimeAnimatorController::FromJson(std::string_view json) {
    try {
        return Create(ParseDescription(json));
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
        return nullptr;
    }
}

std::shared_ptr<const RuntimeAnimatorController> RuntimeAnimatorController::Load(const std::string& path) {
    (void)kAssetTypeRegistered;
    // The result shares ownership of the controller, so it does not depend on the asset staying
    // loaded. It is null when no asset is found.
    auto* asset = Resources::Load<detail::AnimatorControllerAsset>(path);
    return asset ? asset->controller : nullptr;
}

// Searches described clips as well as those made from a state's own length; names are unique among
// them, so the first match is the sole one.
std::shared_ptr<const AnimationClip> RuntimeAnimatorController::FindClip(std::string_view name) const {
    for (auto& clip : clips_)
        if (clip->name() == name) return clip;
    return nullptr;
}

}  // namespace platform
