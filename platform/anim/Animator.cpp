/*
 * Runs an animator controller's state machines, one per layer, and sends out the clip events their
 * states pass. StepFrame and Update both lead to Advance, which tries the cheap AdvanceQuietly
 * first and falls back to AdvanceFully, where times move, transitions are chosen and events are
 * delivered last. Parameter setters write values_, which transition conditions read on the next
 * full step; Play and CrossFade go through PlayAt and FadeTo to Enter, the same entry point
 * transitions use. values_ and layers_ run parallel to the controller's parameters and layers and
 * are built by Rebind, so their indices hold only for the controller that is set.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace platform {

namespace {

// Returned by reference when there is no state name to give, so it has to outlive the call.
const std::string kEmpty;

// Most clip-event occurrences one state may fire in one step; a huge step on
// a short looping clip must not flood the frame.
constexpr int kMaxEventsPerStep = 1000;

std::string HashText(int32_t hash) {
    return "with hash " + std::to_string(hash);
}
std::string NameText(std::string_view name) {
    return "'" + std::string(name) + "'";
}

// A state's normalized time moved on by a step of the given seconds (both the full step and the
// quiet one take it from here, so they move it alike).
inline void MoveTime(const RuntimeAnimatorController::StateData& state, double& time, double seconds) {
    // Normalized time is not wrapped: its whole part counts finished loops and its fraction is the
    // place in the clip. A step of 0.5 s on a 2 s clip at speed 1 adds 0.25.
    const double length = state.clip ? state.clip->length() : 0;
    const double progress = seconds * state.speed;
    if (length <= 0) {
        // Raising the time to 1 lets exit times up to 1 be reached on the first forward step,
        // without dividing by a zero length.
        if (progress > 0) time = std::max(time, 1.0);  // nothing to play: over at once
    } else {
        time += progress / length;
    }
    // Playing backwards stops at the start; it does not wrap round to the clip's end.
    if (time < 0) time = 0;
}

// Seconds one pass takes at the state's own speed: a 2 s clip at speed -2 gives 1. At speed 0 the
// plain clip length stands in, which avoids a division by zero. The animator's own speed is not
// counted.
double StateLength(const RuntimeAnimatorController::StateData& state) {
    double clip = state.clip ? state.clip->length() : 0;
    return state.speed != 0 ? clip / std::abs(state.speed) : clip;
}

}  // namespace

// Accepts either the full path or the short name, as FindState does.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    int32_t hash = detail::AnimatorNameHash(name);
    return hash == fullPathHash || hash == shortNameHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    return detail::AnimatorNameHash(tag) == tagHash;
}

// Setting a controller, even the one already set, drops parameter values, running states and
// fades. With none, both lists stay empty and most calls do nothing or give defaults.
void Animator::SetRuntimeAnimatorController(std::shared_ptr<const RuntimeAnimatorController> controller) {
    controller_ = std::move(controller);
    layers_.clear();
    values_.clear();
    if (controller_) Rebind();
}

// Returns to the controller's defaults: parameter values, default states with no fade running, and
// layer weights, so weights given to SetLayerWeight are lost.
void Animator::Rebind() {
    if (!controller_) return;
    values_.assign(controller_->parameters().size(), {});
    for (size_t k = 0; k < values_.size(); ++k) {
        auto& p = controller_->parameters()[k];
        values_[k] = {p.defaultFloat, p.defaultInt, p.defaultBool};
    }
    layers_.assign(controller_->layers().size(), {});
    for (size_t k = 0; k < layers_.size(); ++k) {
        auto& data = controller_->layers()[k];
        layers_[k].state = data.defaultState;
        layers_[k].weight = k == 0 ? 1.f : data.weight;  // the base layer always weighs 1
    }
}

void Animator::OnEnable() {
    JoinFrameSteps(detail::AnimPhase::Animators);
    // The reset asked for by OnDisable is put off until here, so a disabled animator can still be
    // asked for its last state and parameters.
    if (needsRebind_) {
        needsRebind_ = false;
        Rebind();
    }
}

void Animator::OnDisable() {
    LeaveFrameSteps();
    needsRebind_ = !keepStateOnDisable_;
}

void Animator::StepFrame() {
    if (!IsAlive() || !isActiveAndEnabled()) return;
    Advance(updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

// Manual step: unlike StepFrame it checks neither liveness nor enabled state, and it ignores the
// update mode. It does not replace the frame step; both add to the same times.
void Animator::Update(float deltaTime) {
    Advance(deltaTime);
}

// Moves one state's time and appends the clip events passed on the way. Nothing fires here: the
// entries point into the clip's own event list, so the clip must live until AdvanceFully has
// copied them.
void Animator::AdvanceState(const RuntimeAnimatorController::StateData& state, double& time, bool& fresh,
                            double seconds, std::vector<PendingEvent>& events) {
    const double previous = time;
    const double length = state.clip ? state.clip->length() : 0;
    MoveTime(state, time, seconds);
    // The first step after entry covers [previous, time], later ones (previous, time]. An event
    // exactly at the entry time thus fires once, and one on the border of two steps is not fired
    // twice.
    const bool inclusive = fresh;
    fresh = false;
    // A step that moved backwards fires no events. The flag is already cleared by then, so such a
    // step still counts as the first.
    if (!state.clip || state.clip->events().empty() || time < previous) return;

    const size_t first = events.size();
    // Shared by all events of a looping clip in this step, in list order. Occurrences beyond it
    // are dropped, not put off, as the next step starts from the new time.
    int budget = kMaxEventsPerStep;
    for (const AnimationEvent& e : state.clip->events()) {
        if (length <= 0) {
            // Without a length there is no position to compare, so the events fire together on the
            // first step and not again until the state is re-entered.
            if (inclusive) events.push_back({&e, 0});
            continue;
        }
        const double at = e.time / length;
        // Time runs on past 1 here too, but an event has a single position, so it fires only in
        // the step that reaches it.
        if (!state.clip->isLooping()) {
            if ((inclusive ? previous <= at : previous < at) && at <= time) events.push_back({&e, at});
            continue;
        }
        // Finds the first loop whose occurrence is not before the step's start. With an event at
        // 0.25 and a step from 0.9 to 2.3, k starts at ceil(0.65) = 1, so it fires at 1.25 and
        // 2.25.
        double k = std::ceil(previous - at);
        // An occurrence right on the start was fired by the step before, so begin one loop later.
        if (!inclusive && at + k <= previous) k += 1;
        for (; at + k <= time && budget > 0; k += 1, --budget) events.push_back({&e, at + k});
    }
    // Sorts only what this call added, since positions of different states are not comparable.
    // Being stable, it keeps the clip's order for events at the same time.
    std::stable_sort(events.begin() + static_cast<std::ptrdiff_t>(first), events.end(),
                     [](const PendingEvent& a, const PendingEvent& b) { return a.at < b.at; });
}

// All conditions must hold, so a transition without conditions holds at once. Reading a trigger
// does not clear it; ConsumeTriggers does that once the transition is taken.
bool Animator::ConditionsHold(const RuntimeAnimatorController::TransitionData& transition) const {
    for (auto& c : transition.conditions) {
        const ParameterValue& v = values_[c.parameter];
        const auto type = controller_->parameters()[c.parameter].type;
        const bool isFloat = type == AnimatorControllerParameterType::Float;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                // Bools and triggers share the same field, so this mode serves both.
                if (!v.b) return false;
                break;
            case AnimatorConditionMode::IfNot:
                if (v.b) return false;
                break;
            case AnimatorConditionMode::Greater:
                // Strict comparison: a value of 5 does not pass a threshold of 5. Integers are
                // compared as floats, which is exact only up to 16777216 (2^24).
                if (!(isFloat ? v.f > c.threshold : static_cast<float>(v.i) > c.threshold)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(isFloat ? v.f < c.threshold : static_cast<float>(v.i) < c.threshold)) return false;
                break;
            case AnimatorConditionMode::Equals:
                if (static_cast<float>(v.i) != c.threshold) return false;
                break;
            case AnimatorConditionMode::NotEqual:
                if (static_cast<float>(v.i) == c.threshold) return false;
                break;
        }
    }
    return true;
}

// Clears only the triggers this transition tested; others stay set. Values are shared by all
// layers, so a trigger used by one layer is already gone for the layers after it in the same step.
void Animator::ConsumeTriggers(const RuntimeAnimatorController::TransitionData& transition) {
    for (auto& c : transition.conditions)
        if (controller_->parameters()[c.parameter].type == AnimatorControllerParameterType::Trigger)
            values_[c.parameter].b = false;
}

void Animator::Enter(int layerIndex, int state, double normalizedTime, double fadeSeconds) {
    LayerState& layer = layers_[layerIndex];
    // A fade needs a state to fade from; without one, or with no duration, the layer cuts over at
    // once. Fading during a fade replaces the incoming state and restarts the clock, while the
    // outgoing state stays.
    if (fadeSeconds > 0 && layer.state >= 0) {
        layer.next = state;
        layer.nextTime = normalizedTime;
        layer.nextFresh = true;
        layer.transitionElapsed = 0;
        layer.transitionDuration = fadeSeconds;
        return;
    }
    layer.state = state;
    layer.time = normalizedTime;
    layer.fresh = true;
    // A direct cut also cancels a fade in progress.
    layer.next = -1;
}

// Moves time only, and answers false with nothing changed when the full step is needed. On true
// the caller skips events and transitions, so a state may be marked quiet only if it needs
// neither.
bool Animator::AdvanceQuietly(double seconds) {
    const auto& layers = controller_->layers();
    // Most animators have the one layer: the same checks and the same move without the two walks.
    if (layers_.size() == 1) {
        LayerState& layer = layers_[0];
        if (layer.state < 0) return true;
        if (layer.next >= 0) return false;
        const auto& state = layers[0].states[layer.state];
        if (!state.quiet) return false;
        MoveTime(state, layer.time, seconds);
        // Keeps the flag in line with AdvanceState; otherwise a later full step would count as the
        // first after entry.
        layer.fresh = false;
        return true;
    }
    // Every layer is checked before one is moved. Moving while checking could end in a false
    // answer after some layers had advanced, and AdvanceFully would then advance them a second
    // time.
    for (size_t li = 0; li < layers_.size(); ++li) {
        const LayerState& layer = layers_[li];
        if (layer.state < 0) continue;
        if (layer.next >= 0 || !layers[li].states[layer.state].quiet) return false;
    }
    for (size_t li = 0; li < layers_.size(); ++li) {
        LayerState& layer = layers_[li];
        if (layer.state < 0) continue;
        MoveTime(layers[li].states[layer.state], layer.time, seconds);
        layer.fresh = false;
    }
    return true;
}

void Animator::Advance(float deltaTime) {
    if (!controller_) return;
    // A negative animator speed gives negative seconds, which play the states backwards.
    const double seconds = static_cast<double>(deltaTime) * speed_;
    if (AdvanceQuietly(seconds)) return;
    AdvanceFully(seconds);
}

void Animator::AdvanceFully(double seconds) {
    // Events of all layers are gathered here and delivered after the loop, so handlers see every
    // layer already moved and cannot change layers_ while it is being walked.
    std::vector<PendingEvent> pending;
    for (size_t li = 0; li < layers_.size(); ++li) {
        LayerState& layer = layers_[li];
        const auto& data = controller_->layers()[li];
        if (layer.state < 0) continue;
        // While fading, both states advance and fire their events, but no transition is tested. A
        // trigger set meanwhile stays set until the fade is over.
        if (layer.next >= 0) {
            AdvanceState(data.states[layer.state], layer.time, layer.fresh, seconds, pending);
            AdvanceState(data.states[layer.next], layer.nextTime, layer.nextFresh, seconds, pending);
            // The absolute value lets a fade finish when playing backwards. State speeds do not
            // matter to it, and an animator speed of 0 holds it still.
            layer.transitionElapsed += std::abs(seconds);
            if (layer.transitionElapsed >= layer.transitionDuration) {
                // The incoming state takes over with the time it has already played, so it does
                // not restart. Its own transitions are first tested on the next step.
                layer.state = layer.next;
                layer.time = layer.nextTime;
                layer.fresh = layer.nextFresh;
                layer.next = -1;
            }
            continue;
        }
        const auto& state = data.states[layer.state];
        const double previous = layer.time;
        AdvanceState(state, layer.time, layer.fresh, seconds, pending);

        const bool looping = state.clip && state.clip->isLooping();
        auto fires = [&](const RuntimeAnimatorController::TransitionData& t) {
            if (!ConditionsHold(t)) return false;
            if (!t.hasExitTime) return true;
            // Compares which loop's exit point was last passed. With exit time 0.75 and a step
            // from 1.7 to 1.8, the floors go from 0 to 1, so it fires; if the conditions fail in
            // that step, the next chance is one loop later.
            if (looping && t.exitTime < 1) {
                // Every loop passes the exit point once.
                return std::floor(layer.time - t.exitTime) > std::floor(previous - t.exitTime);
            }
            // Here the exit point only has to be reached, so conditions that come true later still
            // fire. For a looping clip an exit time of 2.5 means the middle of the third loop.
            return layer.time >= t.exitTime;
        };
        // One transition at most per layer and step: any-state transitions go first, then the
        // current state's own, and the first in list order that fires wins.
        const RuntimeAnimatorController::TransitionData* chosen = nullptr;
        for (auto& t : data.anyStateTransitions)
            if (fires(t)) {
                chosen = &t;
                break;
            }
        if (!chosen)
            for (auto& t : data.transitions[layer.state])
                if (fires(t)) {
                    chosen = &t;
                    break;
                }
        if (chosen) {
            ConsumeTriggers(*chosen);
            // The duration is passed on as seconds. The target starts at 0, so time played beyond
            // the exit point is not carried over.
            Enter(static_cast<int>(li), chosen->to, 0, chosen->duration);
        }
    }
    if (pending.empty()) return;

    // Copies: a handler may change the controller (and so free its clips).
    std::vector<AnimationEvent> fired;
    fired.reserve(pending.size());
    for (auto& p : pending) fired.push_back(*p.event);
    // The receivers are gathered before any handler runs, so handlers may add or remove components
    // without disturbing the loop. A component added by one gets none of this step's events.
    std::vector<Ref<Component>> receivers;
    for (auto& c : gameObject().components())
        if (dynamic_cast<AnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get());
    for (auto& e : fired) {
        // A handler may have destroyed this animator; the remaining events are then dropped.
        if (!IsAlive()) return;
        animationEvent.Invoke(e);
        for (auto& r : receivers)
            if (auto* c = r.Get()) dynamic_cast<AnimationEventReceiver*>(c)->OnAnimationEvent(e);
    }
}

// ---------------------------------------------------------------- parameters

int Animator::ParameterIndex(int32_t id, std::string_view nameForLog, AnimatorControllerParameterType type,
                             bool triggerAsBool) const {
    // Having no controller is not reported: setters then do nothing and getters give false or 0.
    if (!controller_) return -1;
    auto& parameters = controller_->parameters();
    for (size_t k = 0; k < parameters.size(); ++k) {
        if (parameters[k].nameHash != id) continue;
        auto actual = parameters[k].type;
        // Lets the bool accessors work on triggers as well. The trigger calls pass false, so they
        // refuse a plain bool.
        bool boolish = triggerAsBool && (actual == AnimatorControllerParameterType::Bool ||
                                         actual == AnimatorControllerParameterType::Trigger);
        bool wantBoolish =
            type == AnimatorControllerParameterType::Bool || type == AnimatorControllerParameterType::Trigger;
        if (actual == type || (boolish && wantBoolish)) return static_cast<int>(k);
        Debug::LogWarning("Animator on '" + name() + "': parameter " + std::string(nameForLog) +
                          " is not of the type asked for");
        // The first parameter with this hash decides; a type mismatch ends the search.
        return -1;
    }
    Debug::LogWarning("Animator on '" + name() + "': parameter " + std::string(nameForLog) +
                      " does not exist");
    return -1;
}

// The trigger stays set until a transition that tests it is taken, or until ResetTrigger or Rebind
// clears it. Setting it twice before that counts once.
void Animator::SetTrigger(const std::string& name) {
    if (int k = ParameterIndex(StringToHash(name), NameText(name), AnimatorControllerParameterType::Trigger,
                               false);
        k >= 0)
        values_[k].b = true;
}
void Animator::SetTrigger(int32_t id) {
    if (int k = ParameterIndex(id, HashText(id), AnimatorControllerParameterType::Trigger, false); k >= 0)
        values_[k].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (int k = ParameterIndex(StringToHash(name), NameText(name), AnimatorControllerParameterType::Trigger,
                               false);
        k >= 0)
        values_[k].b = false;
}
void Animator::ResetTrigger(int32_t id) {
    if (int k = ParameterIndex(id, HashText(id), AnimatorControllerParameterType::Trigger, false); k >= 0)
        values_[k].b = false;
}
// Also sets or clears a trigger, as ParameterIndex is told to take either type.
void Animator::SetBool(const std::string& name, bool value) {
    if (int k =
            ParameterIndex(StringToHash(name), NameText(name), AnimatorControllerParameterType::Bool, true);
        k >= 0)
        values_[k].b = value;
}
void Animator::SetBool(int32_t id, bool value) {
    if (int k = ParameterIndex(id, HashText(id), AnimatorControllerParameterType::Bool, true); k >= 0)
        values_[k].b = value;
}
bool Animator::GetBool(const std::string& name) const {
    int k = ParameterIndex(StringToHash(name), NameText(name), AnimatorControllerParameterType::Bool, true);
    return k >= 0 && values_[k].b;
}
bool Animator::GetBool(int32_t id) const {
    int k = ParameterIndex(id, HashText(id), AnimatorControllerParameterType::Bool, true);
    return k >= 0 && values_[k].b;
}
void Animator::SetInteger(const std::string& name, int32_t value) {
    if (int k =
            ParameterIndex(StringToHash(name), NameText(name), AnimatorControllerParameterType::Int, false);
        k >= 0)
        values_[k].i = value;
}
void Animator::SetInteger(int32_t id, int32_t value) {
    if (int k = ParameterIndex(id, HashText(id), AnimatorControllerParameterType::Int, false); k >= 0)
        values_[k].i = value;
}
int32_t Animator::GetInteger(const std::string& name) const {
    int k = ParameterIndex(StringToHash(name), NameText(name), AnimatorControllerParameterType::Int, false);
    // A missing parameter reads as 0, which only the logged warning tells apart from a stored 0.
    return k >= 0 ? values_[k].i : 0;
}
int32_t Animator::GetInteger(int32_t id) const {
    int k = ParameterIndex(id, HashText(id), AnimatorControllerParameterType::Int, false);
    return k >= 0 ? values_[k].i : 0;
}
// Numeric types are not converted: using this on an integer parameter logs a warning and changes
// nothing.
void Animator::SetFloat(const std::string& name, float value) {
    if (int k =
            ParameterIndex(StringToHash(name), NameText(name), AnimatorControllerParameterType::Float, false);
        k >= 0)
        values_[k].f = value;
}
void Animator::SetFloat(int32_t id, float value) {
    if (int k = ParameterIndex(id, HashText(id), AnimatorControllerParameterType::Float, false); k >= 0)
        values_[k].f = value;
}
float Animator::GetFloat(const std::string& name) const {
    int k = ParameterIndex(StringToHash(name), NameText(name), AnimatorControllerParameterType::Float, false);
    return k >= 0 ? values_[k].f : 0.f;
}
float Animator::GetFloat(int32_t id) const {
    int k = ParameterIndex(id, HashText(id), AnimatorControllerParameterType::Float, false);
    return k >= 0 ? values_[k].f : 0.f;
}

int Animator::parameterCount() const {
    return controller_ ? static_cast<int>(controller_->parameters().size()) : 0;
}

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    // Gives callers a valid reference to an empty list when there is no controller.
    static const std::vector<AnimatorControllerParameter> none;
    return controller_ ? controller_->parameters() : none;
}

// ---------------------------------------------------------------- states

bool Animator::FindState(int32_t hash, int layer, int& layerOut, int& stateOut) const {
    // Reads the controller unchecked, so callers test it first. The outputs are written only when
    // a state is found.
    auto& layers = controller_->layers();
    for (size_t li = 0; li < layers.size(); ++li) {
        // A negative layer searches them all, and the lowest layer with a match wins.
        if (layer >= 0 && static_cast<int>(li) != layer) continue;
        for (size_t si = 0; si < layers[li].states.size(); ++si) {
            auto& s = layers[li].states[si];
            if (s.fullPathHash == hash || s.shortNameHash == hash) {
                layerOut = static_cast<int>(li);
                stateOut = static_cast<int>(si);
                return true;
            }
        }
    }
    return false;
}

// Guards every use of a layer index from outside. A missing controller fails silently, a bad index
// logs an error naming the calling method.
bool Animator::ValidLayer(int layer, const char* what) const {
    if (!controller_) return false;
    if (layer >= 0 && layer < static_cast<int>(layers_.size())) return true;
    Debug::LogError("Animator on '" + name() + "': " + what + ": invalid layer index " +
                    std::to_string(layer));
    return false;
}

// Checks only the state, where a negative index means none; the layer must already be valid.
const RuntimeAnimatorController::StateData* Animator::StateOf(int layer, int state) const {
    if (state < 0) return nullptr;
    return &controller_->layers()[layer].states[state];
}

void Animator::PlayAt(int32_t hash, std::string_view nameForLog, int layer, float time, bool fixed) {
    if (!controller_) {
        Debug::LogWarning("Animator on '" + name() + "' has no controller; it cannot play state " +
                          std::string(nameForLog));
        return;
    }
    if (layer >= 0 && !ValidLayer(layer, "Play")) return;
    int li = 0, si = 0;
    if (!FindState(hash, layer, li, si)) {
        Debug::LogWarning("Animator on '" + name() + "': state " + std::string(nameForLog) +
                          " could not be found");
        return;
    }
    LayerState& current = layers_[li];
    double at = 0;
    // Negative infinity stands for no time given: a state already playing with no fade running is
    // left alone, and in other cases the state starts at 0.
    if (std::isinf(time) && time < 0) {
        if (current.state == si && current.next < 0) return;  // already playing: it keeps its time
    } else if (fixed) {
        // Turns seconds into normalized time at the state's speed: a 2 s clip at speed 2 lasts 1
        // s, so 0.5 s gives 0.5.
        double length = StateLength(controller_->layers()[li].states[si]);
        at = length > 0 ? time / length : 0;
    } else {
        at = time;
    }
    // A fade of 0 makes this a direct cut. Negative times start at 0.
    Enter(li, si, std::max(0.0, at), 0);
}

void Animator::FadeTo(int32_t hash, std::string_view nameForLog, int layer, float duration, bool fixed,
                      float offset) {
    if (!controller_) {
        Debug::LogWarning("Animator on '" + name() + "' has no controller; it cannot cross-fade to state " +
                          std::string(nameForLog));
        return;
    }
    if (layer >= 0 && !ValidLayer(layer, "CrossFade")) return;
    int li = 0, si = 0;
    if (!FindState(hash, layer, li, si)) {
        Debug::LogWarning("Animator on '" + name() + "': state " + std::string(nameForLog) +
                          " could not be found");
        return;
    }
    const auto& data = controller_->layers()[li];
    const LayerState& current = layers_[li];
    double seconds = duration;
    // A normalized duration is a share of the current state's length, not the target's: 0.25 while
    // in a 2 s state gives 0.5 s. With no current state, or one without length, it comes to 0 and
    // Enter cuts over at once.
    if (!fixed) seconds = current.state >= 0 ? duration * StateLength(data.states[current.state]) : 0;
    // The offset belongs to the target state, and only the fixed-time form needs converting from
    // seconds.
    double at = offset;
    if (fixed) {
        double length = StateLength(data.states[si]);
        at = length > 0 ? offset / length : 0;
    }
    Enter(li, si, std::max(0.0, at), std::max(0.0, seconds));
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    PlayAt(StringToHash(stateName), NameText(stateName), layer, normalizedTime, false);
}
// With only a hash at hand, a warning can show just the number; the text overloads log the name.
void Animator::Play(int32_t stateNameHash, int layer, float normalizedTime) {
    PlayAt(stateNameHash, HashText(stateNameHash), layer, normalizedTime, false);
}
void Animator::PlayInFixedTime(const std::string& stateName, int layer, float fixedTime) {
    PlayAt(StringToHash(stateName), NameText(stateName), layer, fixedTime, true);
}
void Animator::PlayInFixedTime(int32_t stateNameHash, int layer, float fixedTime) {
    PlayAt(stateNameHash, HashText(stateNameHash), layer, fixedTime, true);
}
void Animator::CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    FadeTo(StringToHash(stateName), NameText(stateName), layer, normalizedTransitionDuration, false,
           normalizedTimeOffset);
}
void Animator::CrossFade(int32_t stateNameHash, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    FadeTo(stateNameHash, HashText(stateNameHash), layer, normalizedTransitionDuration, false,
           normalizedTimeOffset);
}
void Animator::CrossFadeInFixedTime(const std::string& stateName, float transitionDuration, int layer,
                                    float fixedTimeOffset) {
    FadeTo(StringToHash(stateName), NameText(stateName), layer, transitionDuration, true, fixedTimeOffset);
}
void Animator::CrossFadeInFixedTime(int32_t stateNameHash, float transitionDuration, int layer,
                                    float fixedTimeOffset) {
    FadeTo(stateNameHash, HashText(stateNameHash), layer, transitionDuration, true, fixedTimeOffset);
}

AnimatorStateInfo Animator::InfoOf(int layer, int state, double time) const {
    AnimatorStateInfo info;
    const auto* s = StateOf(layer, state);
    // A layer without a state gives a default info, not an error.
    if (!s) return info;
    info.fullPathHash = s->fullPathHash;
    info.shortNameHash = s->shortNameHash;
    info.tagHash = s->tagHash;
    info.normalizedTime = static_cast<float>(time);
    // Length at the state's speed, as used for fades, not the raw clip length.
    info.length = static_cast<float>(StateLength(*s));
    info.speed = s->speed;
    info.loop = s->clip && s->clip->isLooping();
    return info;
}

// During a fade this is still the outgoing state; the incoming one shows up here once the fade is
// complete.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!ValidLayer(layer, "GetCurrentAnimatorStateInfo")) return {};
    return InfoOf(layer, layers_[layer].state, layers_[layer].time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!ValidLayer(layer, "GetNextAnimatorStateInfo")) return {};
    const LayerState& l = layers_[layer];
    return l.next >= 0 ? InfoOf(layer, l.next, l.nextTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return ValidLayer(layer, "IsInTransition") && layers_[layer].next >= 0;
}

// Gives one entry at most, for the outgoing state during a fade; the incoming state's clip is not
// listed.
std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    if (!ValidLayer(layer, "GetCurrentAnimatorClipInfo")) return {};
    const LayerState& l = layers_[layer];
    const auto* s = StateOf(layer, l.state);
    if (!s || !s->clip) return {};
    float weight = 1;
    // The weight falls from 1 to 0 over the fade: 0.2 s into a 0.5 s fade it is 0.6.
    if (l.next >= 0 && l.transitionDuration > 0)
        weight = static_cast<float>(1 - std::min(1.0, l.transitionElapsed / l.transitionDuration));
    return {{s->clip, weight}};
}

int Animator::GetCurrentAnimatorClipInfoCount(int layer) const {
    return static_cast<int>(GetCurrentAnimatorClipInfo(layer).size());
}

bool Animator::HasState(int layer, int32_t stateId) const {
    // Unlike Play, a negative layer is an error here and does not mean a search of all layers.
    if (!ValidLayer(layer, "HasState")) return false;
    int li = 0, si = 0;
    return FindState(stateId, layer, li, si);
}

const std::string& Animator::GetCurrentStateName(int layer) const {
    // Checks the index itself, so a bad layer gives an empty name without logging.
    if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return kEmpty;
    const auto* s = StateOf(layer, layers_[layer].state);
    return s ? s->name : kEmpty;
}

int Animator::layerCount() const {
    return static_cast<int>(layers_.size());
}

std::string Animator::GetLayerName(int layer) const {
    return ValidLayer(layer, "GetLayerName") ? controller_->layers()[layer].name : std::string();
}

int Animator::GetLayerIndex(const std::string& layerName) const {
    if (!controller_) return -1;
    for (size_t k = 0; k < controller_->layers().size(); ++k)
        if (controller_->layers()[k].name == layerName) return static_cast<int>(k);
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return ValidLayer(layer, "GetLayerWeight") ? layers_[layer].weight : 0.f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Layer 0 passes the check but is ignored, as the base layer keeps its weight of 1. Other
    // weights are stored as given, without clamping.
    if (ValidLayer(layer, "SetLayerWeight") && layer > 0) layers_[layer].weight = weight;
}

}  // namespace platform
