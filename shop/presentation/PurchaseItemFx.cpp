/*
 * Starts, stops and moves an item's effects around the tween that scales its visual. PlayShow
 * restarts the burst, starts the loop and grows the visual from zero; PlayHide shrinks it and,
 * when the tween completes, hands the burst to PlayPopFxDetached. That step records the old parent
 * in the caller's State, and RestorePopFxParent uses the record to bring the burst back. State
 * holds references, so both write straight into the item's own members.
 */
#include "shop/presentation/PurchaseItemFx.h"

#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "ui_kit/audio/SettingManager.h"

namespace purchase_item_fx {

namespace {
// The light pulse every popped-out item gives (the kit's light amplitude and duration).
constexpr int kLightAmplitude = 80;
constexpr float kLightFrequency = 220.f;
constexpr int64_t kLightDurationMs = 40;
}  // namespace

void PlayPopFx(platform::ParticleSystem* fxPop) {
    if (!fxPop) return;
    fxPop->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
    fxPop->Play(true);
}

void StartLoopFx(platform::ParticleSystem* fxLoop) {
    if (fxLoop && !fxLoop->isPlaying()) fxLoop->Play(true);
}

void StopLoopFx(platform::ParticleSystem* fxLoop) {
    // Only emission ends here, so particles already in the air live out their time.
    if (fxLoop) fxLoop->Stop(true, platform::ParticleSystemStopBehavior::StopEmitting);
}

void PlayPopFxDetached(State state, platform::Transform* visual, platform::Transform* detachTo) {
    platform::ParticleSystem* fx = state.fxPop.Get();
    if (!fx || !visual || !detachTo) return;
    platform::Transform& fxTransform = fx->transform();
    // A second detach before the restore must not forget the real parent.
    if (!state.detached) state.originalParent = fxTransform.parent();
    state.detached = true;
    fxTransform.SetParent(detachTo, true);
    // The parent change keeps the world transform, which at the end of a pop-out may carry the
    // visual's zero scale; position, rotation and scale are therefore set anew.
    fxTransform.SetPosition(visual->position());
    fxTransform.SetRotation(platform::Quaternion{1, 0, 0, 0});
    fxTransform.SetLocalScale({1, 1, 1});
    PlayPopFx(fx);
}

bool RestorePopFxParent(State state) {
    platform::ParticleSystem* fx = state.fxPop.Get();
    if (!state.detached || !fx) return false;
    platform::Transform* parent = state.originalParent.Get();
    // With the old parent gone nothing moves, and detached stays true.
    if (!parent) return false;
    platform::Transform& fxTransform = fx->transform();
    fxTransform.SetParent(parent, true);
    fxTransform.SetLocalPosition({0, 0, 0});
    state.detached = false;
    state.originalParent.Reset();
    return true;
}

void PlayShow(State state, platform::Transform& visual, float showScale, float duration, platform::Ease ease,
              std::function<void()> onComplete) {
    PlayPopFx(state.fxPop.Get());
    StartLoopFx(state.fxLoop.Get());
    // A pop-out still running would keep writing the scale against the pop-in.
    platform::DOKill(&visual);
    visual.SetLocalScale({0, 0, 0});
    platform::DOScale(&visual, showScale, duration).SetEase(ease).OnComplete([onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
}

void PlayHide(State state, platform::Transform& visual, float duration, platform::Ease ease,
              platform::Transform* root, std::function<void()> onComplete) {
    platform::DOKill(&visual);
    StopLoopFx(state.fxLoop.Get());
    // The refs are the item's members; the tween dies with the visual, which the item owns.
    platform::Transform* visualPtr = &visual;
    // A root destroyed mid-tween reads as null at completion: the burst is then not detached, but
    // onComplete still runs.
    platform::Ref<platform::Transform> rootRef(root);
    platform::DOScale(&visual, 0.f, duration)
        .SetEase(ease)
        .OnComplete([state, visualPtr, rootRef, onComplete = std::move(onComplete)] {
            SettingManager::Vibrate(kLightAmplitude, kLightFrequency, kLightDurationMs);
            PlayPopFxDetached(state, visualPtr, rootRef.Get());
            if (onComplete) onComplete();
        });
}

}  // namespace purchase_item_fx
