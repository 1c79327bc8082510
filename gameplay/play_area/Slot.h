#pragma once
// One place that holds one ruvi piece: a slot of a box, or a slot of the waiting area. A slot keeps
// what it holds, decides which colours it accepts, plays its fill animation and tells its owner when
// it is filled and when the fill animation has ended.
#include <memory>
#include <vector>

#include "gameplay/model/RuviColor.h"
#include "platform/anim/AnimationClip.h"
#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace platform {
class Animator;
class Collider;
class MeshRenderer;
class Renderer;
}  // namespace platform
class Box;
class RuviPart;
class Slot;

// Sent on the global event bus by a slot that was just filled (the level manager's win and lose
// checks listen to it).
struct SlotFilledEvent {
    explicit SlotFilledEvent(Slot* slot_) : slot(slot_) {}
    Slot* slot = nullptr;
};

class Slot : public platform::Behaviour {
  public:
    enum class AreaType : int32_t { Box = 0, Waiting = 1 };

    // ---- template fields ----
    // The ring animator: "WoodRingAppear" (a piece arrives), "WoodRingIdle" (empty), "WoodRingFull"
    // (full after a flight), "Idle".
    platform::Ref<platform::Animator> animator;
    // Its length is the time from the fill to the haptic and the box bounce.
    std::shared_ptr<const platform::AnimationClip> ringAppearClip;
    std::vector<platform::Ref<platform::Renderer>> allRings;
    platform::Ref<platform::MeshRenderer> slotRenderer;
    platform::Ref<platform::GameObject> warningVFX;
    platform::Ref<platform::Transform> ropeTopAnchor;
    // Made non-interactive while the box is arriving or full.
    platform::Ref<platform::Collider> collider;

    // ---- state ----
    AreaType Area = AreaType::Waiting;
    platform::Ref<Box> ParentBox;
    bool IsFilled = false;
    // A box slot: the box's colour from its set-up (a fill writes the piece's colour, different only
    // in a rainbow or colourless box). A waiting slot: the held piece's colour, None when empty.
    RuviColor FilledColor = RuviColor::None;
    bool IsAnimationFilled = false;
    platform::Ref<RuviPart> CurrentPart;

    platform::Event<Slot*> OnFilled;
    platform::Event<> OnAnimationFilling;
    platform::Event<> OnAnimationFilled;

    platform::GameObject* WarningVFX() const { return warningVFX.Get(); }

    void Initialize(RuviColor color, Box* parentBox);
    // The slot-string material of the colour on every ring (nothing when the colour has none).
    void ApplyColor(RuviColor color);
    bool CanAccept(RuviColor color) const;
    // Places the piece: record, bus message, then OnFilled, in that order. A refill (a piece brought
    // by a ghost flight) shows nothing until its flight lands on ShowFullStateVisual.
    void Fill(RuviPart* part, bool forRefill);
    void Clear();
    void ResetCallbacks();
    void Recolor(RuviColor color);
    void ShowColor(RuviColor color);
    void ShowIdleStateVisual();
    // The end of a flight into the slot: the full look, then the slot counts as animated.
    void ShowFullStateVisual();
    platform::MeshRenderer* GetSlotBaseRenderer() const { return slotRenderer.Get(); }
    // Shows or hides the rings of the held piece (a full slot shows them).
    void ShowRings(bool shown);
    platform::Vector3 GetAnchorWorldPosition() const;
    // A pooled slot of an earlier level as a new copy of the template's slot comes out: empty, of
    // no box, without listeners (a box subscribes again when it wakes).
    void SetBackTo(const Slot& fresh);

  private:
    platform::Routine FillRoutine();
    void PlayState(const char* state);
    platform::RoutineHandle fillRoutine_;
};
