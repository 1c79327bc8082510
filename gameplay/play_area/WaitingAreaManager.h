#pragma once
// The waiting area: the short row of slots under the boxes where a tapped piece waits when no open
// box of its colour has room. It makes the slots at level load, lays them out, moves waiting pieces
// into boxes of their colour, warns when one slot is left, blocks play while it is full, grows by
// the add-slot booster, picks the colour of a revive box and fades in at level start.
#include <cstdint>
#include <vector>

#include "gameplay/model/RuviColor.h"
#include "gameplay/play_area/AddWaitingSlotButton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/render/Material.h"

namespace platform {
class MeshRenderer;
}
class Slot;

class WaitingAreaManager : public platform::Behaviour {
  public:
    static WaitingAreaManager* Instance() { return instance_.Get(); }

    // ---- scene fields ----
    platform::Ref<platform::Transform> waitingSlotContainer;
    std::vector<platform::Ref<Slot>> waitingSlots;
    platform::Ref<platform::Transform> addButton;
    bool showAddButton = true;
    float spacing = 0.52f;
    platform::Ref<platform::GameObject> waitingSlotPrefab;
    platform::Ref<platform::GameObject> vfxUnlockSlot;
    int32_t maxSlotCount = 7;
    int32_t initialSlotCount = 5;
    std::vector<platform::Ref<platform::MeshRenderer>> fadeRenderers;
    platform::MaterialPropertyBlock propBlock;
    platform::Ref<AddWaitingSlotButton> addWaitingSlotButton;

    // The shader property the fade drives ("_Opacity").
    static int ProgressOpacity();

    void Initialize();
    void RefreshLayout(bool forInit);
    void TryRefillSlot(Slot* checkSlot);
    void TryRefillAll();
    void CheckingLose();
    void UpdateWarningVFX();
    void ForceHideWarning();
    platform::Vector3 PrepareToAddSlot();
    void AddSlot();
    bool HasReachMaxSlot() const { return static_cast<int32_t>(waitingSlots.size()) >= maxSlotCount; }
    bool IsAllWaitingSlotsFilled() const;
    bool IsAllEmpty() const;
    int32_t GetFilledSlotCount() const;
    int32_t GetSlotLeftToFill() const { return maxSlotCount - GetFilledSlotCount(); }
    const std::vector<platform::Ref<Slot>>& GetWaitingSlots() const { return waitingSlots; }
    // The most frequent waiting colour (ties drawn at random); None with no waiting piece.
    RuviColor GetColorToUnlockNextBoxRevive() const;
    void TryFireCleanTutorial();
    platform::Routine FadeIn(float fadeDuration);
    void SetWaitingSlotsVisible(bool value);
    void SetWaitingContainerVisible(bool visible);
    bool IsAddButtonShown() const;

    // The scene goes: the waiting slots wait for the next scene's area (PlayAreaPool) instead of
    // going with it; the area is left without slots.
    void ReturnSlotsToPlayAreaPool();

    void Awake() override;
    void OnDestroy() override;

  private:
    Slot* MakeSlot();
    void SetOpacity(float value);
    void Move(Slot* waiting, Slot* boxSlot);
    static inline platform::Ref<WaitingAreaManager> instance_;
};
