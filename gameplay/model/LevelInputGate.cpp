#include "gameplay/model/LevelInputGate.h"

#include "gameplay/level/GameManager.h"
#include "level_flow/boosters/BoosterManager.h"

namespace LevelInputGate {

bool CanInteract() {
    GameManager* manager = GameManager::Instance();
    return manager && manager->CanInteractWithGame();
}

bool TakesTaps() {
    if (!CanInteract()) return false;
    BoosterManager* boosters = BoosterManager::Instance();
    return !(boosters && boosters->isLockByUsingBooster);
}

}  // namespace LevelInputGate
