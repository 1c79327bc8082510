/*
 * Plays the pop-in and pop-out of one item in a purchase presentation, with a looping effect while
 * it is shown and a burst at either end. Showing scales the visual up from zero. Hiding scales it
 * back down, then moves the burst effect under another transform to play there, and that effect
 * stays away until a restore puts it back.
 */
#include "shop/presentation/PurchaseItemBase.h"

#include "platform/anim/ParticleSystem.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/audio/SettingManager.h"

namespace {
// The light pulse every popped-out item gives (the kit's light amplitude and duration).
constexpr int kLightAmplitude = 80;
constexpr float kLightFrequency = 220.f;
constexpr int64_t kLightDurationMs = 40;
}  // namespace

// Every scale change goes through this choice: the visual root if there is one, otherwise the
// whole item.
platform::Transform& PurchaseItemBase::VisualTarget() const {
    if (auto* root = visualRoot.Get()) return *root;
    return transform();
}

void PurchaseItemBase::OnDestroy() {
    // A pop effect still parked under the popup belongs to this item: it goes with it.
    if (fxDetached_) {
        if (auto* fx = fxPop.Get()) platform::Object::Destroy(&fx->gameObject());
    }
}

void PurchaseItemBase::PrepareForAnim() {
    if (hasReward_) VisualTarget().SetLocalScale({0, 0, 0});
}

// Clearing first drops particles left from an earlier burst, so each one starts afresh.
void PurchaseItemBase::PlayPopFx() {
    platform::ParticleSystem* fx = fxPop.Get();
    if (!fx) return;
    fx->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
    fx->Play(true);
}

void PurchaseItemBase::StartLoopFx() {
    if (auto* fx = fxLoop.Get(); fx && !fx->isPlaying()) fx->Play(true);
}

// Ends emission only: particles already alive fade out by themselves, unlike the cleared pop
// effect.
void PurchaseItemBase::StopLoopFx() {
    if (auto* fx = fxLoop.Get()) fx->Stop(true, platform::ParticleSystemStopBehavior::StopEmitting);
}

void PurchaseItemBase::PlayPopFxDetached(platform::Transform* detachTo) {
    platform::ParticleSystem* fx = fxPop.Get();
    platform::Transform* visual = visualRoot.Get();
    // Without a visual there is no position to burst at, and without a target nowhere to park the
    // effect, so nothing plays.
    if (!fx || !visual || !detachTo) return;
    platform::Transform& fxTransform = fx->transform();
    // A second detach before the restore must not forget the real parent.
    if (!fxDetached_) fxPopOriginalParent_ = fxTransform.parent();
    fxDetached_ = true;
    fxTransform.SetParent(detachTo, true);
    fxTransform.SetPosition(visual->position());
    fxTransform.SetRotation(platform::Quaternion{1, 0, 0, 0});
    fxTransform.SetLocalScale({1, 1, 1});
    PlayPopFx();
}

bool PurchaseItemBase::RestoreDetachedFx() {
    platform::ParticleSystem* fx = fxPop.Get();
    if (!fxDetached_ || !fx) return false;
    platform::Transform* parent = fxPopOriginalParent_.Get();
    // If the original parent is gone, the detached flag stays set, which leaves OnDestroy to
    // destroy the parked effect.
    if (!parent) return false;
    platform::Transform& fxTransform = fx->transform();
    fxTransform.SetParent(parent, true);
    fxTransform.SetLocalPosition({0, 0, 0});
    fxDetached_ = false;
    fxPopOriginalParent_.Reset();
    return true;
}

void PurchaseItemBase::RestorePopFxParent() {
    RestoreDetachedFx();
}

void PurchaseItemBase::PlayShowAnim(float scaleDur, platform::Ease ease, std::function<void()> onComplete) {
    // An item without a reward still reports completion, at once and inside this call, so a caller
    // counting finished items does not stall.
    if (!hasReward_) {
        if (onComplete) onComplete();
        return;
    }
    PlayPopFx();
    StartLoopFx();
    platform::Transform& visual = VisualTarget();
    // A scale tween still running from an earlier show or hide would fight the new one over the
    // same value.
    platform::DOKill(&visual);
    visual.SetLocalScale({0, 0, 0});
    platform::DOScale(&visual, showScale_, scaleDur).SetEase(ease).OnComplete([onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
}

void PurchaseItemBase::PlayHideAnim(float duration, platform::Ease ease, platform::Transform* root,
                                    std::function<void()> onComplete) {
    if (!hasReward_) {
        if (onComplete) onComplete();
        return;
    }
    // An item without a visual root pops out as a whole, and its burst is detached from there.
    if (!visualRoot) visualRoot = dynamic_cast<platform::RectTransform*>(&transform());
    platform::Transform& visual = VisualTarget();
    platform::DOKill(&visual);
    StopLoopFx();
    // Item and root may both be destroyed while the tween runs, so they are looked up again at its
    // end. onComplete runs either way and must not assume the item still exists.
    platform::Ref<PurchaseItemBase> self(this);
    platform::Ref<platform::Transform> rootRef(root);
    platform::DOScale(&visual, 0.f, duration)
        .SetEase(ease)
        .OnComplete([self, rootRef, onComplete = std::move(onComplete)] {
            SettingManager::Vibrate(kLightAmplitude, kLightFrequency, kLightDurationMs);
            if (PurchaseItemBase* item = self.Get()) item->PlayPopFxDetached(rootRef.Get());
            if (onComplete) onComplete();
        });
}

// Zero or less falls back to 1, since a show ending at scale 0 would stay invisible: 0.8 is kept,
// -2 becomes 1. It takes effect at the next PlayShowAnim.
void PurchaseItemBase::SetShowScale(float scale) { showScale_ = scale > 0.f ? scale : 1.f; }
