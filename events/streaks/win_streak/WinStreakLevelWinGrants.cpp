/*
 * Adds a check to the shared level-win list under a name and takes it out by that same name, so
 * the two strings must stay equal.
 */
#include "events/streaks/win_streak/WinStreakLevelWinGrants.h"

#include "events/streaks/win_streak/WinStreakManager.h"
#include "gameplay/level/LevelWinGrants.h"
#include "player_data/record/GameData.h"

namespace {

void CheckWinStreakPopup(GameManager&) {
    GameData* data = GameData::Instance();
    if (!data) return;
    // Equality, not "at least": levels past the start level do not mark it again.
    if (const WinStreakManager* streak = WinStreakManager::Instance();
        streak && LevelWinGrants::NextLevel() == streak->levelStartEnableWinStreak)
        data->MarkForced(Feature::WinStreak);
}

}  // namespace

void RegisterWinStreakLevelWinGrants() {
    LevelWinGrants::All().Add("CheckWinStreakPopup", CheckWinStreakPopup, LevelWinGrants::WinStreakPopup);
}

void UnregisterWinStreakLevelWinGrants() {
    LevelWinGrants::All().Remove("CheckWinStreakPopup");
}
