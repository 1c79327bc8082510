// The player record's level progress and heart spending.
#include <algorithm>

#include "framework/events/GameConst.h"
#include "gameplay/TempData.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"

void GameData::ConsumeHeart(int32_t amount, const std::string& /*reason*/, const std::string& /*placement*/) {
    if (_isInfiHeart) return;
    const int32_t before = _heart;
    _heart = std::clamp(_heart - amount, 0, MaxHeart);
    GameConst::InvokeChangeHeart(ChangeHeartArgs(false, _heart, _heart - before));
    Save(true);
}

void GameData::SetLevel(int32_t newLevel) {
    const int32_t d = newLevel - level;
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
