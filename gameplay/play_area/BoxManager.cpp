#include "gameplay/play_area/BoxManager.h"

int32_t BoxManager::CountMissingSlots(RuviColor /*color*/) const {
    return 0;  // comes with the boxes
}

void BoxManager::Awake() {
    instance_ = this;
}

void BoxManager::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}
