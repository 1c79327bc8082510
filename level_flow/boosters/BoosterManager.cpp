#include "level_flow/boosters/BoosterManager.h"

#include <algorithm>

#include "gameplay/level/GameManager.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "player_data/record/GameData.h"

void BoosterManager::RemoveTempPart(RuviPart* part) {
    auto it = std::find_if(_tempParts.begin(), _tempParts.end(), [&](auto& p) { return p.Get() == part; });
    if (it != _tempParts.end()) _tempParts.erase(it);
}

void BoosterManager::ReleasePaintBrushFreeze() {
    IsPaintBrushFreezingRefill = false;
    if (auto* area = WaitingAreaManager::Instance()) area->TryRefillAll();
    auto* boxes = BoxManager::Instance();
    if (boxes) boxes->RefillDeferredTempBoxes();
    if (auto* gm = GameManager::Instance(); gm && !(boxes && boxes->IsProcessingBox()))
        gm->CheckLoseAfterBoxProcessing();
}

void BoosterManager::Reset() {
    _tempParts.clear();
    IsPaintBrushFreezingRefill = false;
    isLockByUsingBooster = false;
}

void BoosterManager::Awake() {
    instance_ = this;
}

void BoosterManager::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

bool BoosterManager::CanUsePlayerBooster(BoosterType type, bool /*showTooltip*/) const {
    if (isLockByUsingBooster) return false;
    const GameData* record = GameData::Instance();
    return record && record->GetCount(type) > 0;
}
