// The player record's level progress.
#include "framework/events/GameConst.h"
#include "gameplay/TempData.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "player_data/record/SaturatingMath.h"

void GameData::SetLevel(int32_t newLevel) {
    const int32_t d = SaturatingSub(newLevel, level);
    if (d > 0 && currentLevelNotLoop != 0) {
        passedTwoDisplayLevelId =
            d == 1 ? passedOneDisplayLevelId : TempData::GetRealLevelDisplayByOrder(level, d - 2);
        Save(true);
        passedOneDisplayLevelId = TempData::GetRealLevelDisplayByOrder(level, d == 1 ? 0 : d - 1);
        Save(true);
        const TempData::LevelSimulation next = TempData::SetLevelSimulation(
            level, d, maxLevelCurrentVer, currentLevelNotLoop, loopLevel, isPlayingLoopLastVer);
        currentLevelNotLoop = next.levelNotLoop;
        Save(true);
        loopLevel = next.loopLevel;
        Save(true);
        isPlayingLoopLastVer = false;
        Save(true);
    }
    level = newLevel;
    Save(true);
}

void GameData::UpdateLevelHistory(int32_t wonLevel) {
    LevelHistoryInNewSession[platform::DateTime::Now()] = wonLevel;
}
