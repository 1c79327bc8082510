/*
 * Connects the win streak to the loss preview through one callback slot, so the outcome code can
 * gather streak data without calling the manager directly.
 */
#include "events/streaks/win_streak/WinStreakOutcomeHooks.h"

#include "events/streaks/win_streak/WinStreakManager.h"
#include "events/streaks/win_streak/WinStreakService.h"
#include "level_flow/outcome/OutcomeHooks.h"

void RegisterWinStreakOutcomeHooks() {
    OutcomeHooks::gatherWinStreak = [](LevelLossPreview::Inputs& in) {
        // Completion comes from the service and is filled even when no manager runs; the streak
        // fields below then stay as the caller set them.
        in.winStreakEventCompleted = WinStreakService::IsEventCompleted();
        // Asked only when the manager runs: without one there is no streak to lose.
        if (const WinStreakManager* winStreak = WinStreakManager::Exists() ? WinStreakManager::Instance() : nullptr) {
            in.winStreakAtMax = winStreak->IsAtMaxStreak();
            in.winStreakLevel = winStreak->StreakLevel();
            in.winStreakCheckpointOnLoss = winStreak->GetCheckpointStreakOnLoss();
        }
    };
}

void UnregisterWinStreakOutcomeHooks() {
    OutcomeHooks::gatherWinStreak = nullptr;
}
