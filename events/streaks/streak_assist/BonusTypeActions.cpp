#include "events/streaks/streak_assist/BonusTypeActions.h"

#include "gameplay/level/GameManager.h"
#include "gameplay/play_area/BoxManager.h"

platform::Routine BonusTypeActions::YieldDoAction(BonusType type, int32_t count) {
    if (type != BonusType::AddBox) co_return;
    for (int32_t i = 0; i < count; ++i) {
        GameManager* manager = GameManager::Instance();
        if (!manager) co_return;  // the level went away: nothing left to open
        manager->UnlockNextBox(UnlockBoxType::Normal);
        platform::WaitForSeconds pause{AddBoxDelay};
        co_await pause;
    }
}

platform::Routine BonusTypeActions::WaitBonusType(BonusType type, int32_t /*count*/) {
    if (type != BonusType::AddBox) co_return;
    platform::WaitForSeconds pause{AddBoxDelay};
    co_await pause;
}
