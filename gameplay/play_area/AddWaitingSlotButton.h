#pragma once
// The plus button at the right end of the waiting row. A world tap on it (sound, tap haptic) opens
// the add-slot booster popup, unless a booster icon is still flying.
#include "platform/engine/GameObject.h"

namespace platform {
class MeshRenderer;
struct RaycastHit;
}  // namespace platform

class AddWaitingSlotButton : public platform::Behaviour {
  public:
    platform::Ref<platform::MeshRenderer> slotRenderer;
    platform::Ref<platform::MeshRenderer> plusRenderer;
    platform::MeshRenderer* GetSlotBaseRenderer() const { return slotRenderer.Get(); }
    platform::MeshRenderer* GetPlusRenderer() const { return plusRenderer.Get(); }

    // Listens to the world taps while enabled.
    void OnEnable() override;
    void OnDisable() override;

    // A world tap: when the hit collider is this button's own, the sound and the haptic, then the
    // add-slot booster popup unless a booster icon is flying. Answers whether the tap was this
    // button's.
    bool HandleWorldTap(const platform::RaycastHit& hit);
};
