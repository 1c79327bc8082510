#pragma once
// The scene service of the ruvi threads that run from a tapped piece up to its slot: it pools the
// threads (pool "rope"), starts one per filled slot, keeps the live ones, and clears them at every
// level load and when the magic box comes.
//
// Each thread that ends (flown up into its slot, or cleared) is announced on OnRopeEnded with where
// it went and how long it lived, and the first thread of a level that flies up is marked as such:
// "rope: box slot, retracted after 1.2 s".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/model/RuviColor.h"
#include "gameplay/play_area/Slot.h"
#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/render/Geometry.h"

namespace platform {
class Camera;
}
class Rope;
class RuviPart;

class RuviRopeController : public platform::Behaviour {
  public:
    static constexpr const char* PoolKey = "rope";
    static constexpr int32_t PoolMaxSize = 50;

    // A live thread as its caller asked for it: from the piece to the slot, in the colour (None:
    // the piece's own), with or without its sound.
    struct RopeRecord {
        platform::Ref<RuviPart> part;
        platform::Ref<Slot> slot;
        RuviColor color = RuviColor::None;
        bool hasSound = false;
    };

    enum class RopeEndKind { Retracted = 0, Cleared = 1 };
    // The end of one thread.
    struct RopeEnd {
        Slot::AreaType target = Slot::AreaType::Box;
        double lifetimeSeconds = 0.0;  // game time from its start
        RopeEndKind kind = RopeEndKind::Retracted;
        // The first thread of the level (since the last level start) that flew up into its slot.
        bool firstOfLevel = false;
        // "rope: box slot, retracted after 1.2 s" / "rope: waiting slot, cleared after 0.4 s".
        std::string Describe() const;
    };
    // Raised for every thread that ends, by any controller; listeners remove themselves.
    static inline platform::Event<const RopeEnd&> OnRopeEnded;

    static RuviRopeController* Instance() { return instance_.Get(); }

    // ---- scene fields ----
    // The thread template (a Rope on its root); none: the built-in thread template.
    platform::Ref<platform::GameObject> ropePrefab;
    // The slots' camera and the model's camera; without both a thread's top is its slot's anchor.
    platform::Ref<platform::Camera> orthoCam;
    platform::Ref<platform::Camera> perspectiveCam;
    float planeY = 3.5f;
    float sagAmount = 0.8f;
    float swayAmplitude = 0.5f;
    float swayFrequency = 20.f;
    float retractDuration = 0.1f;
    int32_t prewarmCount = 3;

    // The plane y = planeY, made at creation.
    platform::Plane ropePlane;

    // Starts a thread from the piece to the slot; colour None means the piece's current colour.
    // Nothing (logged) without a piece, a slot or a thread from the pool.
    void SpawnRope(RuviPart* part, Slot* slot, RuviColor color, bool hasSound);
    // Back to the pool and out of the live list (the thread calls it when it has flown up).
    void ReleaseRope(Rope* rope);
    // Every live thread back to the pool; the list empties.
    void ClearAllRopes();
    int32_t ActiveRopeCount() const;
    // The plane the top of a thread to this slot lies on (see the definition).
    platform::Plane PlaneFor(const Slot& slot) const;
    const std::vector<platform::Ref<Rope>>& LiveRopes() const { return ropes; }
    // The live threads as they were asked for, oldest first.
    std::vector<RopeRecord> Ropes() const;
    // The first thread of this level that flew up, once one has.
    const std::optional<RopeEnd>& FirstRopeEnd() const { return firstRopeEnd_; }
    // Threads started since the level started, ended or not.
    int32_t RopesStartedThisLevel() const { return startedThisLevel_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void EnsurePool();
    void Report(const Rope& rope, RopeEndKind kind);
    platform::Routine PrewarmRoutine();
    void OnStartLevel() {
        firstRopeEnd_.reset();
        startedThisLevel_ = 0;
    }

    static inline platform::Ref<RuviRopeController> instance_;
    bool poolRegistered_ = false;
    std::vector<platform::Ref<Rope>> ropes;
    std::optional<RopeEnd> firstRopeEnd_;
    int32_t startedThisLevel_ = 0;
    platform::Delegate<> onStartLevel_;
};
