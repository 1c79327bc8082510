#pragma once
// The scene service of the threads that run from a tapped piece to its slot. The threads
// themselves (spline, sag, sway, winding, retract) come with the ropes; this service keeps a record
// of each thread asked for, so the slot flow that starts them can run and be checked.
#include <cstdint>
#include <vector>

#include "gameplay/model/RuviColor.h"
#include "platform/engine/GameObject.h"

class RuviPart;
class Slot;

class RuviRopeController : public platform::Behaviour {
  public:
    // One thread asked for: from the piece to the slot, in the colour (None: the piece's own).
    struct RopeRecord {
        platform::Ref<RuviPart> part;
        platform::Ref<Slot> slot;
        RuviColor color = RuviColor::None;
        bool hasSound = false;
    };

    static RuviRopeController* Instance() { return instance_.Get(); }

    void SpawnRope(RuviPart* part, Slot* slot, RuviColor color, bool hasSound);
    void ClearAllRopes() { ropes.clear(); }
    int32_t ActiveRopeCount() const { return static_cast<int32_t>(ropes.size()); }
    const std::vector<RopeRecord>& Ropes() const { return ropes; }

    void Awake() override;
    void OnDestroy() override;

  private:
    static inline platform::Ref<RuviRopeController> instance_;
    // Threads are not drawn yet, so a record lives until the next clear.
    std::vector<RopeRecord> ropes;
};
