/*
 * Supplies the routine that grants boosters at the start of a level, and puts it into
 * LevelStartBonus or takes it out again. Both branches start the grant and then wait for it, so
 * the routine ends after the granting does.
 */
#include "events/streaks/streak_assist/StreakAssistLevelSeam.h"

#include "events/streaks/streak_assist/BonusTypeActions.h"
#include "events/streaks/streak_assist/StreakAssistManager.h"
#include "gameplay/level/LevelStartBonus.h"
#include "player_data/record/GameData.h"

namespace {

platform::Routine RunStartBonus(bool leaderboardLevel) {
    StreakAssistManager* assist =
        StreakAssistManager::HasInstance() ? StreakAssistManager::Instance() : nullptr;
    // A leaderboard level, a missing manager and unavailable streak assist all fall to the second
    // branch. That one grants a single AddBox, unless there is no GameData or
    // IsRealtimeEndAddBoxBonus() is true; then nothing is granted.
    if (!leaderboardLevel && assist && assist->IsStreakAssistAvailable()) {
        co_await assist->RunStreakBonus();
        co_await assist->WaitForStreakBonusFlow();
    } else if (auto* data = GameData::Instance(); data && !data->IsRealtimeEndAddBoxBonus()) {
        co_await BonusTypeActions::YieldDoAction(BonusType::AddBox, 1);
        co_await BonusTypeActions::WaitBonusType(BonusType::AddBox, 1);
    }
}

}  // namespace

void InstallStreakAssistLevelSeam() {
    LevelStartBonus::run = RunStartBonus;
}

void UninstallStreakAssistLevelSeam() {
    LevelStartBonus::run = nullptr;
}
