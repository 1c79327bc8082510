#include "events/streaks/streak_assist/StreakAssistManager.h"

#include "framework/boot/GameEntry.h"
#include "framework/boot/KitEntryScene.h"
#include "platform/engine/Debug.h"

void StreakAssistManager::RunStreakAssistFlow() {
    // With the system off there is no pre-level popup to show: the level comes at once.
    if (auto* entry = KitEntryScene::Instance())
        entry->ChangeScene(GameEntry::GameplayScene, true);
    else
        platform::Debug::LogWarning("[StreakAssist] no entry component to change to the level");
}
