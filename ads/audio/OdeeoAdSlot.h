#pragma once
// A place on screen where the audio icon may appear. While enabled the slot is registered with
// the slot registrar (the manager's gate); the gate picks the highest priority, ties going to
// the first registered. Slots enabled before a registrar exists are kept in EnabledSlots for the
// registrar to take over.
#include <cstdint>
#include <string>
#include <vector>

#include "ads/audio/OdeeoGate.h"
#include "ads/audio/OdeeoTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Canvas;
class RectTransform;
}  // namespace platform

class OdeeoSlotRegistrar {
  public:
    virtual ~OdeeoSlotRegistrar() = default;
    virtual void RegisterSlot(OdeeoGateSlot* slot) = 0;
    virtual void UnregisterSlot(OdeeoGateSlot* slot) = 0;
    // The slot is being destroyed (also while switched off): forget it everywhere.
    virtual void SlotDestroyed(OdeeoGateSlot*) {}
};

class OdeeoAdSlot : public platform::Behaviour, public OdeeoGateSlot {
  public:
    OdeeoAdKind kind = OdeeoAdKind::AudioIcon;
    std::string overridePlacementId;
    int32_t priority = 0;
    platform::Ref<platform::Canvas> canvas;
    OdeeoIconSpot fallbackSpot = OdeeoIconSpot::BottomCenter;

    // The slot's own screen rectangle, looked up once and cached; none without one.
    platform::RectTransform* Rect();
    // The root canvas of `canvas`; without one, the nearest canvas among the parents is looked
    // up and stored in `canvas` first. None when there is none.
    platform::Canvas* ResolvedCanvas();

    // The registrar (nullptr: none). Installing one registers every enabled slot with it.
    static void SetRegistrar(OdeeoSlotRegistrar* registrar);
    static OdeeoSlotRegistrar* Registrar() { return registrar_; }
    static const std::vector<OdeeoAdSlot*>& EnabledSlots() { return enabled_; }

    // OdeeoGateSlot
    std::string SlotName() const override;
    bool IsAudioIcon() const override { return kind == OdeeoAdKind::AudioIcon; }
    int32_t SlotPriority() const override { return priority; }
    bool IsActiveAndEnabled() const override { return isActiveAndEnabled(); }
    std::string OverridePlacementId() const override { return overridePlacementId; }
    int32_t FallbackSpot() const override { return static_cast<int32_t>(fallbackSpot); }
    void SetSlotEnabled(bool enabled) override { SetEnabled(enabled); }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Leave();

    platform::Ref<platform::RectTransform> rect_;
    bool rectLooked_ = false;
    static inline OdeeoSlotRegistrar* registrar_ = nullptr;
    static inline std::vector<OdeeoAdSlot*> enabled_;
};
