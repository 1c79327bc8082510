#pragma once
// The in-level boosters of the play scene. Only the state the box row, the slots and the waiting
// area read exists so far: the held pieces of the Clean booster, the paint brush's refill freeze,
// the model lock and the temporary box's position. The boosters themselves (their use, the
// temporary box's slide, the tutorials) come with the boosters.
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "player_data/record/GameDataRecords.h"

class RuviPart;

class BoosterManager : public platform::Behaviour {
  public:
    static BoosterManager* Instance() { return instance_.Get(); }

    // Pieces the Clean booster took out of the waiting area into its temporary box.
    std::vector<platform::Ref<RuviPart>> _tempParts;
    // While true no waiting piece moves into a box and new boxes defer their held-piece refill.
    bool IsPaintBrushFreezingRefill = false;
    // While true a booster locks the model (taps and holds are ignored).
    bool isLockByUsingBooster = false;
    // World position of the temporary box.
    platform::Vector3 tempBoxPosition{0, 0, 0};

    // Takes the piece out of the held list. The temporary box's slide-out when the list empties
    // comes with the Clean booster.
    void RemoveTempPart(RuviPart* part);
    // Ends the paint brush's freeze: waiting pieces move, deferred box refills run, then the level
    // manager re-checks its lose rule when no box is being processed.
    void ReleasePaintBrushFreeze();
    // Clears the per-level state.
    void Reset();

    // Least forms of the booster actions the level set-up calls; the boosters' own use (their
    // prices, animations, tutorials) comes with the boosters.
    // Whether the booster can be used now: not while a booster locks the model, and only with
    // stock of it. The tooltip of a refusal comes with the booster buttons.
    bool CanUsePlayerBooster(BoosterType type, bool showTooltip) const;
    // The broom-sweep effect's height (the waiting area's).
    void InitPositionBroomSweep(float y) { broomSweepY = y; }
    // Remembers the temporary box's position, for its slide in and out.
    void SetTempBoxOriginalPosition() { tempBoxOriginalPosition = tempBoxPosition; }
    float broomSweepY = 0.f;
    platform::Vector3 tempBoxOriginalPosition{0, 0, 0};

    void Awake() override;
    void OnDestroy() override;

  private:
    static inline platform::Ref<BoosterManager> instance_;
};
