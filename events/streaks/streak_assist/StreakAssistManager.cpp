#include "events/streaks/streak_assist/StreakAssistManager.h"

#include "framework/boot/GameEntry.h"
#include "framework/boot/KitEntryScene.h"
#include "events/streaks/streak_assist/BonusTypeActions.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"

void StreakAssistManager::RunStreakAssistFlow() {
    // With the system off there is no pre-level popup to show: the level comes at once.
    if (auto* entry = KitEntryScene::Instance())
        entry->ChangeScene(GameEntry::GameplayScene, true);
    else
        platform::Debug::LogWarning("[StreakAssist] no entry component to change to the level");
}

platform::Routine StreakAssistManager::RunStreakBonus() {
    co_return;  // no bonus list while the system is off
}

platform::Routine StreakAssistManager::WaitForStreakBonusFlow() {
    const GameData* record = GameData::Instance();
    if (!record || record->IsRealtimeEndAddBoxBonus()) co_return;
    platform::Routine wait = BonusTypeActions::WaitBonusType(BonusType::AddBox, 1);
    co_await std::move(wait);
}
