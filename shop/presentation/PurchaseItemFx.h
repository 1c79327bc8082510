#pragma once
// The pop-in/pop-out and effect handling the reward item and the custom item share: both scale
// a visual part between zero and a show scale and keep their pop burst playing after they shrink.
#include <functional>

#include "platform/anim/ParticleSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Ease.h"

namespace purchase_item_fx {

// The effect state of one item.
struct State {
    platform::Ref<platform::ParticleSystem>& fxPop;
    platform::Ref<platform::ParticleSystem>& fxLoop;
    platform::Ref<platform::Transform>& originalParent;
    bool& detached;
};

void PlayPopFx(platform::ParticleSystem* fxPop);
void StartLoopFx(platform::ParticleSystem* fxLoop);
void StopLoopFx(platform::ParticleSystem* fxLoop);
// Moves the pop effect under detachTo at the visual's world position and restarts it.
void PlayPopFxDetached(State state, platform::Transform* visual, platform::Transform* detachTo);
// Puts a detached pop effect back under its remembered parent; true when it was moved back.
bool RestorePopFxParent(State state);

// Pop-in: effects started, the visual's tweens stopped, scale 0 → showScale.
void PlayShow(State state, platform::Transform& visual, float showScale, float duration, platform::Ease ease,
              std::function<void()> onComplete);
// Pop-out: scale → 0, loop stopped at once; at the end a light haptic, the pop effect detached to
// root, then onComplete.
void PlayHide(State state, platform::Transform& visual, float duration, platform::Ease ease,
              platform::Transform* root, std::function<void()> onComplete);

}  // namespace purchase_item_fx
