// The player record's level progress.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

#include "framework/events/GameConst.h"
#include "framework/util/SaturatingMath.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "player_data/record/LevelCatalogue.h"
#include "player_data/record/RecordHooks.h"

namespace {
// The first 50 positions of the catalogue never loop; the loop starts at position 50.
constexpr int32_t LoopStart = 50;

// The level order's arithmetic lies with gameplay, above the record; without it every id reads 0.
int32_t RealLevelDisplayByOrder(int32_t currentLevel, int32_t offset) {
    return LevelCatalogue::RealLevelDisplayByOrder
               ? LevelCatalogue::RealLevelDisplayByOrder(currentLevel, offset)
               : 0;
}
int32_t FindMaxLevel(int32_t startLoop, int32_t currentLevel, int32_t orderIndex) {
    return LevelCatalogue::FindMaxLevel ? LevelCatalogue::FindMaxLevel(startLoop, currentLevel, orderIndex)
                                        : 0;
}
int32_t RealLevelByOrder(int32_t currentLevel, int32_t maxLevel, bool newLevelLoop) {
    return LevelCatalogue::RealLevelByOrder
               ? LevelCatalogue::RealLevelByOrder(currentLevel, maxLevel, newLevelLoop)
               : 0;
}
}  // namespace

void GameData::SetLevel(int32_t newLevel) {
    const int32_t offset = SaturatingSub(newLevel, level);
    if (offset > 0 && currentLevelNotLoop != 0) {
        // The two passed ids are read from the loop state before this advance moves it.
        passedTwoDisplayLevelId =
            offset == 1 ? passedOneDisplayLevelId : RealLevelDisplayByOrder(level, offset - 2);
        passedOneDisplayLevelId = RealLevelDisplayByOrder(level, offset - 1);
        SetLevelNew(offset);
    }
    level = newLevel;
    // One save for the whole advance: the record reaches the file with the new level and the loop
    // state that goes with it, or not at all.
    Save(true);
}

void GameData::SetLevelNew(int32_t offset) {
    // Moving `steps` positions: past the catalogue's end the steps beyond it go into the loop and
    // the position not looping rests one past the end.
    auto advance = [this](int32_t steps) {
        int32_t target = SaturatingAdd(currentLevelNotLoop, steps);
        if (target > maxLevelCurrentVer) {
            const int32_t intoLoop = SaturatingSub(
                SaturatingAdd(std::min(currentLevelNotLoop, maxLevelCurrentVer), steps), maxLevelCurrentVer);
            loopLevel = SaturatingAdd(loopLevel, intoLoop);
            target = SaturatingAdd(maxLevelCurrentVer, 1);
        }
        currentLevelNotLoop = target;
    };
    if (isPlayingLoopLastVer) {
        // The first level out of the last version's loop lands on the position not looping.
        isPlayingLoopLastVer = false;
        if (offset < 2) return;
        advance(offset - 1);
        return;
    }
    if (currentLevelNotLoop >= SaturatingAdd(level, offset)) return;
    advance(offset);
}

void GameData::UpdateLevelHistory(int32_t wonLevel) {
    // A second win at the very same moment keeps the first one's level.
    LevelHistoryInNewSession.try_emplace(platform::DateTime::Now(), wonLevel);
}

int32_t GameData::GetLevelPlayInSession(int32_t order) const {
    if (order < 1 || static_cast<std::size_t>(order) > LevelHistoryInNewSession.size()) return -1;
    return std::next(LevelHistoryInNewSession.begin(), order - 1)->second;
}

bool GameData::CheckPlayerPlayAnyLevelFrom(platform::DateTime fromTime) const {
    return LevelHistoryInNewSession.lower_bound(fromTime) != LevelHistoryInNewSession.end();
}

int32_t GameData::GetFirstLevelUserPlayFrom(platform::DateTime fromTime) const {
    const auto found = LevelHistoryInNewSession.lower_bound(fromTime);
    return found == LevelHistoryInNewSession.end() ? -1 : found->second;
}

void GameData::DevSetLevel(int32_t value) {
    const int32_t a = std::max(value, 1);
    if (currentLevelNotLoop == 0) {
        SetLevel(a);
        return;
    }
    LevelCatalogue* config = InstanceGC();
    const int32_t v = maxLevelCurrentVer >= 1 ? maxLevelCurrentVer : (config ? config->TotalLevel() : 0);
    // A catalogue of 50 positions or fewer has no loop: past its end its last position is played
    // again (a loop length below 1 would divide by zero).
    const int32_t loopLength = v - (LoopStart - 1);
    auto positionOf = [&](int32_t x) {
        if (x <= v) return x;
        if (loopLength < 1) return std::max(v, 1);
        return (x - v - 1) % loopLength + LoopStart;
    };
    isPlayingLoopLastVer = false;
    if (a > v) {
        currentLevelNotLoop = SaturatingAdd(v, 1);
        loopLevel = oldStartLoopLevel = loopLength < 1 ? 0 : (a - v - 1) % loopLength;
    } else {
        currentLevelNotLoop = a;
        loopLevel = oldStartLoopLevel = -1;
    }
    passedOneDisplayLevelId = config ? config->GetRealLevelByOrder(positionOf(std::max(a - 1, 1))) : 0;
    passedTwoDisplayLevelId = config ? config->GetRealLevelByOrder(positionOf(std::max(a - 2, 1))) : 0;
    level = a;
    Save(true);
}

int32_t GameData::DevIndexOfLevel(int32_t value, int32_t maxLevel, int32_t loopSize) {
    if (value <= maxLevel) return value;
    // In 64 bits: a level near the int range past a negative size must not overflow.
    const int64_t past = static_cast<int64_t>(value) - maxLevel - 1;
    const int64_t position = (loopSize == 0 ? past : past % loopSize) + LoopStart;
    return static_cast<int32_t>(std::min<int64_t>(position, std::numeric_limits<int32_t>::max()));
}

// ---- level loop state ----

LevelCatalogue* GameData::InstanceGC() {
    return LevelCatalogue::Kept ? LevelCatalogue::Kept() : nullptr;
}

void GameData::OnCreateLevelLoopData() {
    LevelCatalogue* config = InstanceGC();
    if (!config) {
        platform::Debug::LogError("GameData: no level catalogue, the level loop state is not created");
        return;
    }
    const int32_t orderOfLastLevel = config->GetOrderByRealLevel(RecordHooks::ReadAnalyticsLevel().realLevel);
    maxLevelLastVer =
        FindMaxLevel(LoopStart, RecordHooks::ReadAnalyticsLevel().currentLevel, orderOfLastLevel);
    Save(true);
    platform::Debug::Log("First time set MaxLevel: " + std::to_string(maxLevelLastVer));
    maxLevelCurrentVer = config->TotalLevel();
    Save(true);
    passedOneDisplayLevelId = RealLevelByOrder(std::max(level - 1, 1), maxLevelLastVer, false);
    Save(true);
    passedTwoDisplayLevelId = RealLevelByOrder(std::max(level - 2, 1), maxLevelLastVer, false);
    Save(true);
    if (maxLevelLastVer < level) {
        // Already looping in the old catalogue: the new positions come first, then the loop goes on
        // where the player was in it.
        currentLevelNotLoop = std::min(SaturatingAdd(maxLevelLastVer, 1), maxLevelCurrentVer);
        Save(true);
        isPlayingLoopLastVer = RecordHooks::ReadAnalyticsLevel().currentLevel == level;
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
    LevelCatalogue* config = InstanceGC();
    if (!config) {
        platform::Debug::LogError("GameData: no level catalogue, the level loop state is not updated");
        return;
    }
    const int32_t oldSize = maxLevelCurrentVer;
    maxLevelLastVer = oldSize;
    Save(true);
    maxLevelCurrentVer = config->TotalLevel();
    Save(true);
    if (oldSize < currentLevelNotLoop) {
        // Still on the level last loaded from the old loop: it is finished there first.
        isPlayingLoopLastVer = RecordHooks::ReadAnalyticsLevel().currentLevel == level;
        Save(true);
        if (!isPlayingLoopLastVer) {
            loopLevel = SaturatingSub(loopLevel, 1);
            Save(true);
        }
    }
    oldStartLoopLevel = loopLevel;
    Save(true);
}

void GameData::SetLevelProgressionSnapshot(const LevelProgressionSnapshot* snapshot) {
    levelProgressionSnapshot = snapshot ? *snapshot : LevelProgressionSnapshot{};
    Save(true);
}

void GameData::ClearLevelProgressionSnapshot() {
    SetLevelProgressionSnapshot(nullptr);
}

bool GameData::IsRealtimeEndAddBoxBonus() const {
    return platform::DateTime::UtcNow().ToUnixTimeSeconds() >= _endAddBoxUnixTime;
}
