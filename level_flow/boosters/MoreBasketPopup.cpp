#include "level_flow/boosters/MoreBasketPopup.h"

#include "gameplay/level/GameManager.h"
#include "gameplay/play_area/BoxManager.h"

bool MoreBasketPopup::OnBuySuccess() {
    BoxManager* boxes = BoxManager::Instance();
    GameManager* manager = GameManager::Instance();
    if (!boxes || !manager) return false;
    boxes->AddScheduleMinPrioritySpawn(2);
    return manager->UnlockNextBox(UnlockBoxType::Normal);
}
