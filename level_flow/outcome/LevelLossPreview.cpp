#include "level_flow/outcome/LevelLossPreview.h"

#include <algorithm>

#include "events/cards/ChestDropService.h"
#include "events/streaks/streak_assist/StreakAssistManager.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "events/streaks/win_streak/WinStreakService.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "player_data/record/GameData.h"

LevelLossPreview LevelLossPreview::Evaluate() {
    return Evaluate(Gather());
}

LevelLossPreview LevelLossPreview::Evaluate(const Inputs& in) {
    LevelLossPreview loss;
    // A Nightmare attempt spends no heart and runs none of the level features; its own token loss
    // is shown by the continue popup.
    if (in.nightmareLevel) return loss;
    if (in.played) {
        loss.Heart = !in.unlimitedHearts;
        loss.Keys = std::max(in.keys, 0);
        loss.Pickaxes = std::max(in.pickaxes, 0);
        loss.WinStreak = !in.winStreakEventCompleted && !in.winStreakAtMax &&
                         in.winStreakCheckpointOnLoss < in.winStreakLevel;
        loss.ChestDropWinStreak = std::max(in.chestDropWinStreakAtRisk, 0);
    }
    // The assist bonus was granted at level start, so it is at stake before the first tap too.
    loss.StreakBonus = in.streakAssistExists && in.streakAssistEnabled && in.streakAssistLevel > 0;
    return loss;
}

LevelLossPreview::Inputs LevelLossPreview::Gather() {
    Inputs in;
    in.nightmareLevel = TempData::IsNightmareLevel;
    in.played = TempData::IsGameplayClicked;
    if (const GameData* data = GameData::Instance()) in.unlimitedHearts = data->IsInfiHeart();
    if (const GameManager* gm = GameManager::Instance()) {
        in.keys = gm->CurrentKeyCollected();
        in.pickaxes = gm->Pickaxes();
    }
    in.winStreakEventCompleted = WinStreakService::IsEventCompleted();
    // Asked only when the manager runs: without one there is no streak to lose.
    if (const WinStreakManager* winStreak =
            WinStreakManager::Exists() ? WinStreakManager::Instance() : nullptr) {
        in.winStreakAtMax = winStreak->IsAtMaxStreak();
        in.winStreakLevel = winStreak->StreakLevel();
        in.winStreakCheckpointOnLoss = winStreak->GetCheckpointStreakOnLoss();
    }
    in.chestDropWinStreakAtRisk = ChestDropService::GetWinStreakAtRisk();
    const StreakAssistManager* assist =
        StreakAssistManager::HasInstance() ? StreakAssistManager::Instance() : nullptr;
    in.streakAssistExists = assist != nullptr;
    if (assist) {
        in.streakAssistEnabled = assist->IsSystemEnabled();
        in.streakAssistLevel = assist->StreakLevel();
    }
    return in;
}
