#pragma once
// One tween of the kit's engine, as a pool record and as the caller's handle.
//
// The manager keeps the records in one growable array and hands out copies of them as handles.
// Only ID and Index matter in a handle: every operation looks the live slot up by Index and acts
// only when that slot is live under the same ID, so a handle kept after its tween ended (its slot
// now reused under a newer id) does nothing. The callbacks live in the manager beside the record,
// so copying a handle copies a few plain numbers and never a callback.
#include <cstdint>
#include <functional>

#include "ui_kit/kit/tween/Ease.h"

namespace kit {

// The update phase a tween belongs to; the manager steps every tween in its per-frame update.
enum class PlayerLoop : std::int32_t {
    Update = 0,
};

struct TweenCore {
    std::int32_t ID = 0;  // 0 never names a tween: the manager's ids start at 1
    std::int32_t Index = 0;
    kit::PlayerLoop PlayerLoop = kit::PlayerLoop::Update;
    bool IsValid = false;
    EasingFunction::Function function = nullptr;
    float duration = 0.f;  // seconds after the delay
    float elapsed = 0.f;   // seconds since creation, delay included
    float delay = 0.f;

    // The Linear easing every new tween starts with.
    static EasingFunction::Function defaultEasing();

    // Handle operations: act on the live slot this handle names (nothing for a stale, killed or
    // default handle) and return the handle unchanged, so calls chain.
    TweenCore Delay(float seconds) const;
    // A value outside 0..31 has no function: it is ignored (logged) and the easing kept.
    TweenCore Ease(kit::Ease ease) const;
    TweenCore OnUpdate(std::function<void(float)> callback) const;
    TweenCore OnComplete(std::function<void()> callback) const;

    // The record's own state (the manager reads it on its slots).
    bool IsFinished() const { return elapsed >= duration + delay && IsValid; }
};

}  // namespace kit
