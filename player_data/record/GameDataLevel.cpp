// The player record's level progress.
#include <algorithm>
#include <optional>
#include <string>

#include "analytics/Metricove.h"
#include "framework/events/GameConst.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "platform/engine/Debug.h"
#include "remote_config/CV_Data.h"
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

// ---- level loop state ----

namespace {
// The versioned loop starts after this many positions of the catalogue.
constexpr int32_t LoopStart = 50;
}  // namespace

GeneralConfig* GameData::InstanceGC() {
    static platform::Ref<GeneralConfig> kept;
    if (!kept) kept = GeneralConfig::Current();
    return kept.Get();
}

void GameData::OnCreateLevelLoopData() {
    GeneralConfig* config = InstanceGC();
    if (!config) {
        platform::Debug::LogError("GameData: no level catalogue, the level loop state is not created");
        return;
    }
    const MetricoveData& analytics = Metricove::Data();
    const int32_t orderOfLastLevel = config->GetOrderByRealLevel(analytics.RealLevel);
    maxLevelLastVer = TempData::FindMaxLevel(LoopStart, analytics.CurrentLevel, orderOfLastLevel);
    Save(true);
    maxLevelCurrentVer = config->TotalLevel();
    Save(true);
    passedOneDisplayLevelId = TempData::GetRealLevelByOrder(std::max(level - 1, 1), maxLevelLastVer, false);
    Save(true);
    passedTwoDisplayLevelId = TempData::GetRealLevelByOrder(std::max(level - 2, 1), maxLevelLastVer, false);
    Save(true);
    if (maxLevelLastVer < level) {
        // Already looping in the old catalogue: the new positions come first, then the loop goes on
        // where the player was in it.
        currentLevelNotLoop = std::min(SaturatingAdd(maxLevelLastVer, 1), maxLevelCurrentVer);
        Save(true);
        isPlayingLoopLastVer = analytics.CurrentLevel == level;
        Save(true);
        loopLevel = std::max(SaturatingSub(orderOfLastLevel, LoopStart), 0);
        Save(true);
    } else {
        currentLevelNotLoop = level;
        Save(true);
        loopLevel = -1;
        Save(true);
    }
    oldStartLoopLevel = loopLevel;
    Save(true);
}

void GameData::OnUpdateLevelLoopData() {
    GeneralConfig* config = InstanceGC();
    if (!config) {
        platform::Debug::LogError("GameData: no level catalogue, the level loop state is not updated");
        return;
    }
    const int32_t oldSize = maxLevelCurrentVer;
    maxLevelLastVer = oldSize;
    maxLevelCurrentVer = config->TotalLevel();
    if (oldSize < currentLevelNotLoop) {
        isPlayingLoopLastVer = Metricove::Data().CurrentLevel == level;
        if (!isPlayingLoopLastVer) loopLevel = SaturatingSub(loopLevel, 1);
    }
    oldStartLoopLevel = loopLevel;
    Save(true);
}

void GameData::SetLevelProgressionSnapshot(const LevelProgressionSnapshot* snapshot) {
    levelProgressionSnapshot = snapshot ? *snapshot : LevelProgressionSnapshot{};
    Save(true);
}

bool GameData::IsRealtimeEndAddBoxBonus() const {
    return platform::DateTime::UtcNow().ToUnixTimeSeconds() >= _endAddBoxUnixTime;
}

void GameData::SetCoinStartGame() {
    if (!isNewUser) return;
    // Read as text first: a table without the row would read as 0 coins, and a new player must
    // not start with nothing because a row is missing.
    const std::optional<std::string> text = CV_Data::GetStringData(CoinStartKey);
    if (text) {
        const int32_t startCoins = CV_Data::GetIntData(CoinStartKey);
        if (startCoins >= 0) {
            coin = startCoins;
        } else {
            platform::Debug::LogWarning("GameData: \"coin_start\" is below 0, the start coins stay " +
                                        std::to_string(coin));
        }
    }
    isNewUser = false;
    Save(true);
}
