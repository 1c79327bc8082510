#pragma once
// What the reward item and the custom item of a purchase-success presentation share: a visual part
// that pops in from zero to a show scale and out to zero, and a pop burst that is detached from the
// item as it shrinks, so the burst keeps playing after the item has vanished.
#include <functional>

#include "platform/engine/GameObject.h"
#include "platform/tween/Ease.h"

namespace platform {
class Image;
class ParticleSystem;
class RectTransform;
class Transform;
}  // namespace platform

class PurchaseItemBase : public platform::Behaviour {
  public:
    // Template parts; all optional (a missing visualRoot animates the item itself).
    platform::Ref<platform::RectTransform> visualRoot;
    platform::Ref<platform::Image> imgIcon;
    platform::Ref<platform::ParticleSystem> fxPop;
    platform::Ref<platform::ParticleSystem> fxLoop;

    void PrepareForAnim();
    // Callbacks may be empty. Without a reward they run at once.
    void PlayShowAnim(float scaleDur, platform::Ease ease, std::function<void()> onComplete);
    // Pop-out: scale to zero, the loop stopped at once; at the end a light haptic, the pop effect
    // detached to root, then onComplete.
    void PlayHideAnim(float duration, platform::Ease ease, platform::Transform* root,
                      std::function<void()> onComplete);
    void PlayPopFx();
    void StartLoopFx();
    void StopLoopFx();
    // Moves the pop effect under detachTo at the visual's world position and restarts it.
    void PlayPopFxDetached(platform::Transform* detachTo);
    // Puts a detached pop effect back under its remembered parent.
    virtual void RestorePopFxParent();
    // The scale the item pops in to; 0 or less means 1.
    void SetShowScale(float scale);

    bool HasReward() const { return hasReward_; }
    float ShowScale() const { return showScale_; }
    bool IsFxDetached() const { return fxDetached_; }
    // The transform that scales in and out (visualRoot, else the item's own).
    platform::Transform& VisualTarget() const;

  protected:
    void OnDestroy() override;
    // True when a detached effect was moved back.
    bool RestoreDetachedFx();

    bool hasReward_ = false;

  private:
    platform::Ref<platform::Transform> fxPopOriginalParent_;
    bool fxDetached_ = false;
    float showScale_ = 1.f;
};
