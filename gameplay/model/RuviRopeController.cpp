#include "gameplay/model/RuviRopeController.h"

#include "gameplay/model/RuviPart.h"
#include "gameplay/play_area/Slot.h"

void RuviRopeController::SpawnRope(RuviPart* part, Slot* slot, RuviColor color, bool hasSound) {
    if (!platform::IsAlive(part) || !platform::IsAlive(slot)) return;
    ropes.push_back(RopeRecord{part, slot, color, hasSound});
}

void RuviRopeController::Awake() {
    instance_ = this;
}

void RuviRopeController::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}
