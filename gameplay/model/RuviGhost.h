#pragma once
// Ghosts: pooled copies of a ruvi piece's wound rings that fly from one place to another, so that a
// piece already moved in the model (from a waiting slot, or from a booster's temporary box, into a
// box slot) is seen travelling there, or flies into a booster's temporary box.
//
// A ghost is taken from the pool "ghost", flies once and goes back to the pool when its flight
// completes; the completion always runs before the release.
#include <functional>
#include <vector>

#include "framework/kit/PoolManager.h"
#include "gameplay/model/RuviColor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace platform {
class Camera;
class MeshRenderer;
}  // namespace platform
class Slot;

// The component on the ghost template.
class RuviGhost : public platform::Behaviour, public IPoolable {
  public:
    // The rings that show the ruvi.
    std::vector<platform::Ref<platform::MeshRenderer>> allRings;

    // The slot-string material of the colour on every ring; nothing when the colour has none.
    void ApplyColor(RuviColor color);

    // Taken from the pool: active. Released: back under the pool's root container (its world
    // placement dropped) and inactive.
    void OnSpawned() override;
    void OnDespawned() override;
};

class RuviGhostService : public platform::Behaviour {
  public:
    static constexpr const char* PoolKey = "ghost";

    // The service of the play scene, set at creation.
    static RuviGhostService* Instance() { return instance_.Get(); }

    // The ghost template (with a RuviGhost on its root) and the parent of ghosts in flight.
    platform::Ref<platform::GameObject> ghostPrefab;
    platform::Ref<platform::Transform> ghostContainer;
    // Height of the jump arc and duration of a jump.
    float jumpPower = 0.8f;
    float jumpDuration = 0.5f;
    // The flight to a temporary box: largest random start delay, flight and end-shrink durations,
    // and the distance beyond the box along the box camera's view.
    float maxStartDelay = 0.2f;
    float flyDuration = 0.5f;
    float shrinkDuration = 0.2f;
    float worldTargetOffset = 0.1f;

    // A ghost from the pool under `ghostContainer` at the world position and rotation, with the
    // local scale, in the colour's string material. None when the pool has nothing to give.
    RuviGhost* Create(RuviColor color, platform::Vector3 position, platform::Quaternion rotation,
                      platform::Vector3 scale);

    // The jump arc onto the slot, following the slot when it moves; on landing the completion runs,
    // then the ghost goes back to the pool. With `randomDelay` the start waits a random time in
    // [0, maxDelay]. TryJumpToSlot is the same jump (the temporary-box refill uses it).
    void JumpToSlotCustom(RuviGhost* ghost, Slot* slot, std::function<void()> onComplete, bool randomDelay,
                          float maxDelay);
    void TryJumpToSlot(RuviGhost* ghost, Slot* slot, std::function<void()> onComplete, bool randomDelay,
                       float maxDelay);
    // Waits until the slot's box stands still, then JumpToSlotCustom with the same arguments.
    platform::Routine WaitAndJump(RuviGhost* ghost, Slot* slot, std::function<void()> onComplete,
                                  bool randomDelay, float maxDelay);
    // The same jump as a tween sequence towards where the slot is when the jump starts.
    void JumpToSlot(RuviGhost* ghost, Slot* slot, std::function<void()> onComplete, bool randomDelay,
                    float maxDelay);

    // The flight into a booster's temporary box: a move to just beyond the box along the camera's
    // view, then a shrink to nothing; on completion the completion runs and the ghost goes back to
    // the pool. A start delay that is negative or not a number becomes a random one in
    // [0, maxStartDelay].
    void FlyToTempBox(RuviGhost* ghost, platform::Vector3 tempBoxPosition, const platform::Camera* boxCamera,
                      std::function<void()> onComplete, float startDelay);

    void Awake() override;
    void OnDestroy() override;

  private:
    // A jump with no ghost or no slot: runs the completion at once (logged); answers whether it did.
    bool LandAtOnceWhenMissing(RuviGhost* ghost, Slot* slot, const std::function<void()>& onComplete);
    platform::Routine JumpRoutine(platform::Ref<RuviGhost> ghost, platform::Ref<Slot> slot,
                                  std::function<void()> onComplete, float delay);
    // Static: a flight's completion may outlive the service that started it.
    static void Release(RuviGhost* ghost);
    void EnsurePool();
    bool poolRegistered_ = false;
    static inline platform::Ref<RuviGhostService> instance_;
};
