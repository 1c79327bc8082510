/*
 * Decides on every call whether level input is accepted: a missing level manager refuses it, while
 * a missing booster manager locks nothing.
 */
#include "gameplay/model/LevelInputGate.h"

#include "gameplay/level/GameManager.h"
#include "gameplay/boosters/LevelBoosters.h"

namespace LevelInputGate {

bool CanInteract() {
    GameManager* manager = GameManager::Instance();
    return manager && manager->CanInteractWithGame();
}

bool TakesTaps() {
    if (!CanInteract()) return false;
    LevelBoosters* boosters = LevelBoosters::Instance();
    return !(boosters && boosters->IsLockByUsingBooster());
}

}  // namespace LevelInputGate
