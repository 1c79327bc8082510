#pragma once
// One box of the row: its colour, its slots, its animations and the two events that tell the row
// that it is full and that it may close. Boxes are pooled under "box".
#include <memory>
#include <vector>

#include "framework/kit/PoolManager.h"
#include "gameplay/model/RuviColor.h"
#include "platform/anim/AnimationClip.h"
#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/tween/Tween.h"

namespace platform {
class Animator;
class MeshRenderer;
}  // namespace platform
class Slot;

class Box : public platform::Behaviour, public IPoolable {
  public:
    static constexpr const char* PoolKey = "box";

    // ---- template fields ----
    // States "BasketStart", "BasketIn", "BasketOut", "BasketChange".
    platform::Ref<platform::Animator> animator;
    std::shared_ptr<const platform::AnimationClip> inClip, outClip, changeClip;
    platform::Ref<platform::MeshRenderer> basketMesh, lidMesh;
    // The box's slots in template order; the capacity is their number.
    std::vector<platform::Ref<Slot>> slots;

    // ---- state ----
    RuviColor boxColor = RuviColor::None;
    platform::Event<Box*> OnBoxFull;
    platform::Event<Box*> OnBoxClose;
    platform::Tween scaleBounceTween;
    platform::Vector3 initialScale{1, 1, 1};
    // Slots whose fill animation has ended since the last Initialize.
    int32_t pendingCloseCount = 0;
    // The unlock effect when the box came from an unlock.
    platform::Ref<platform::GameObject> unlockVfx;

    float InDuration() const { return inClip ? inClip->length() : 0.f; }
    float OutDuration() const { return outClip ? outClip->length() : 0.f; }
    float ChangeDuration() const { return changeClip ? changeClip->length() : 0.f; }

    void Initialize(RuviColor color);
    void ApplyColor(RuviColor color);
    void SetRainbowColor() { ApplyColor(RuviColor::Rainbow); }
    void Recolor(RuviColor color);
    // A preview: box and slots show the colour, `boxColor` stays.
    void ShowColor(RuviColor color);
    void SetSlotsInteractable(bool interactable);

    const std::vector<platform::Ref<Slot>>& Slots() const { return slots; }
    RuviColor BoxColor() const { return boxColor; }
    bool HasAvailableSlot() const;
    int32_t RequiredCount() const;
    int32_t FilledSlotCount() const;
    bool IsLastBoxSlot(const Slot* slot) const;

    void PlayInAnimation();
    void PlayOutAnimation();
    void PlayChangeAnimation();
    void PlayBounceEffect();

    void Despawn();
    void OnSpawned() override;
    void OnDespawned() override;
    void ResetBoxEvents();
    void SetVfx(platform::GameObject* vfx) { unlockVfx = vfx; }
    // A pooled box of an earlier level as a new copy of the template's box comes out: its state,
    // its listeners and its bounce as the build left them (its tree is set back by the pool).
    void SetBackTo(const Box& fresh);

    void Awake() override;

  private:
    void OnSlotFilled(Slot* slot);
    void OnSlotAnimationFilled();
    void Play(const char* state);
};
