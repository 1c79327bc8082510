#pragma once
// The box row of the play scene: its places, the pool of boxes, the set-up at level load, the
// fly-in at level start, the close-and-replace cycle, the unlock of locked places, the counters the
// level manager's win and lose rules read, the refill of a new box from pieces a booster holds, and
// the queries the boosters use.
#include <cstdint>
#include <functional>
#include <vector>

#include "gameplay/model/RuviColor.h"
#include "gameplay/play_area/BoxUnlockButton.h"
#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

class Box;
class GameManager;
class SlotManager;
class WaitingAreaManager;

enum class UnlockBoxType : int32_t { Normal = 0, Revive = 1 };

struct BoxSpawnPoint {
    platform::Ref<platform::Transform> point;
    bool unlocked = false;
};

class BoxManager : public platform::Behaviour {
  public:
    static BoxManager* Instance() { return instance_.Get(); }

    // ---- scene fields ----
    platform::Ref<platform::Transform> boxContainerTransform;
    float spacing = 1.2f;
    platform::Ref<platform::GameObject> boxPrefab;
    platform::Ref<platform::GameObject> unlockBtnPrefab;
    platform::Ref<platform::GameObject> magicBoxPrefab;
    std::vector<BoxSpawnPoint> spawnPoints;
    platform::Ref<SlotManager> slotManager;
    platform::Ref<WaitingAreaManager> waitingArea;
    platform::Ref<platform::GameObject> vfxUnlockBox;
    // Upper bound in seconds of the random start delay of refill flights.
    float maxStartDelay = 0.2f;

    // Raised once, when the last box of the level has closed.
    platform::Event<> OnAllBoxesClosed;
    // Raised 0.25 s after the processing count drops to zero.
    platform::Event<> OnAllCurentBoxProcessingComplete;

    void Initialize(GameManager* gameManager, int32_t initialUnlock, int32_t maxBoxes);
    void SpawnAllAtStart();
    platform::Routine AnimateBoxesFlyIn(float duration, float waveDelay, float offScreenX);
    void SetBoxesVisible(bool visible);

    // A locked place is left and one more box may still come: a refusal keeps the lock, so a paid
    // extra box or a box revive is never spent on nothing.
    bool CanUnlockNext() const;
    // The unlocked box counts as processing from the call until its refill has run: a waiting area
    // that fills while a bought or revive box is arriving waits for that box instead of losing.
    bool UnlockNext(UnlockBoxType type);

    bool HasSpawnLastBox() const { return spawnTotalCount >= maxBoxes; }
    bool MayRelayoutBox() const { return spawnTotalCount >= maxBoxes - 4; }
    bool IsProcessingBox() const { return processingBoxCount > 0; }
    int32_t ProcessingBoxCount() const { return processingBoxCount; }

    // The empty slots of the open boxes of the colour.
    int32_t CountMissingSlots(RuviColor color) const;
    std::vector<Box*> GetOpenBoxes() const;
    Box* GetFirstBox() const;

    void AddScheduleMinPrioritySpawn(int32_t added) { _minOverrideCount += added; }
    void ScheduleMinPrioritySpawn(int32_t count) { _minOverrideCount = count; }
    int32_t MinPrioritySpawnCount() const { return _minOverrideCount; }
    int32_t PaintBrushEasyCount() const { return _paintBrushEasyCount; }
    void SetPaintBrushEasyCount(int32_t count) { _paintBrushEasyCount = count < 0 ? 0 : count; }

    void RefillDeferredTempBoxes();
    Box* SpawnMagicBox(std::function<void()> callback);
    bool HasMagicBox() const { return static_cast<bool>(_currentMagicBox); }
    bool IsBoxMoving(const Box* box) const;
    void Relayout();

    // ---- read-outs ----
    int32_t SpawnTotalCount() const { return spawnTotalCount; }
    int32_t MaxBoxes() const { return maxBoxes; }
    int32_t CloseCount() const { return closeCount; }
    int32_t NextUnlockId() const { return nextUnlockId; }
    const std::vector<platform::Ref<Box>>& ActiveBoxes() const { return activeBoxes; }

    // The scene goes: the boxes and locks of the row and the boxes of the scene's box pool wait for
    // the next scene's row (PlayAreaPool) instead of going with it; the row is left empty.
    void ReturnBoxesToPlayAreaPool();

    void Awake() override;
    void OnDestroy() override;

  private:
    void SpawnInitialBox(int32_t idx);
    Box* TakeBox(int32_t idx);
    void AttachHandlers(Box* box, int32_t idx);
    void OnBoxFull(Box* box);
    void OnBoxClose(Box* box, int32_t idx);
    platform::Routine CloseRoutine(platform::Ref<Box> box, int32_t idx);
    platform::Routine SpawnRoutine(int32_t idx, UnlockBoxType type, bool needVfxUnlock, bool needProcess);
    platform::Routine RefillFromTempRoutine(platform::Ref<Box> box);
    platform::Routine MagicBoxCloseRoutine(platform::Ref<Box> box);
    void FinishProcessing();
    // OnAllBoxesClosed when the last box of the level has just closed and it was not raised yet;
    // answers whether it was raised now.
    bool RaiseAllClosedOnce();
    RuviColor ChooseSpawnColor(UnlockBoxType type);
    void RegisterBoxPool();

    static inline platform::Ref<BoxManager> instance_;
    platform::Ref<GameManager> gm;
    int32_t nextUnlockId = 0;
    int32_t spawnTotalCount = 0;
    int32_t maxBoxes = 0;
    std::vector<platform::Ref<Box>> activeBoxes;
    int32_t closeCount = 0;
    bool hasFiredAllClosed = false;
    platform::Ref<Box> _currentMagicBox;
    int32_t processingBoxCount = 0;
    int32_t _minOverrideCount = 0;
    int32_t _paintBrushEasyCount = 0;
    std::vector<platform::Ref<Box>> _deferredTempRefillBoxes;
    std::vector<BoxSpawnPoint> _tmpVisibleSPs;
    bool poolRegistered_ = false;
};

