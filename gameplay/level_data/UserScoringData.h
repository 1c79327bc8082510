#pragma once
// The player's scoring record: what the last finished levels cost the player and the difficulty
// score derived from it. One JSON text under "new_user_scoring_data" in the device store (a key
// the cloud copy carries); fields are written in declaration order.
//
// Each of the four lists is a window of four entries: 0 to 2 are the last three finished levels,
// oldest first, 3 is the level being played. Every changing operation saves the record at once.
// The score formulas over these counts are in LevelRuviInfoConfig.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/json/Record.h"

class UserScoringData {
  public:
    static constexpr const char* Key = "new_user_scoring_data";
    // Where an unreadable stored text is kept before a new record replaces it.
    static constexpr const char* CorruptKeyPrefix = "new_user_scoring_data_corrupt_";
    static constexpr size_t WindowSize = 4;

    // ---- stored fields, in stored order ----
    std::vector<int32_t> totalLevelRetryCountList;
    std::vector<int32_t> totalLoseCountList;
    std::vector<int32_t> totalReviveCountList;
    std::vector<int32_t> totalBoosterUsedCountList;
    float iapPrivilege = 0;
    int32_t startLevelIap = 0;
    int32_t endLevelIap = 0;
    float finalScore = 0;
    int32_t currentLevelFinal = 0;
    int32_t retryToCaculationAgain = 0;

    // The loaded record; none until Load (or Install) ran.
    static UserScoringData* Instance();
    // A new record with empty windows.
    static std::unique_ptr<UserScoringData> CreateUserScoringData();
    // Replaces the loaded record (none clears it).
    static void Install(std::unique_ptr<UserScoringData> record);
    // Reads the stored record into Instance, or makes a new one when nothing is stored; saves
    // nothing. A stored text that cannot be read is logged, kept under CorruptKeyPrefix + the
    // Unix seconds, and a new record starts, so the next save never overwrites it.
    static void Load();
    // Writes the record under Key and flushes the store; nothing for no record.
    static void Save(UserScoringData* record);
    void Save();
    // Gives every empty window four zeros and saves when it changed one. A window of another
    // length than four (not written by this game) is mended too: a short one gets zeros in front
    // (its entries stay the most recent ones), a long one keeps its last four. A negative entry
    // (stored by an earlier build that undid a loss twice) is raised to 0.
    void InitValue();

    // At every level load: recomputes finalScore at the first load of a level number and at the
    // first load after every third retry of it; otherwise the stored score stays.
    void SaveAndLoadFinalScore();

    // Adds to the loss count of the level being played. The first tap of an attempt adds 1 in
    // advance, a win or a revive takes it back. A revive followed by a win must not take it back
    // twice (that stored -1 and made the win-rate term divide by zero), so each attempt's advance
    // is undone at most once and the entry never goes below 0.
    void AddLoseCount(int32_t value);
    void AddRetryCount();
    void AddReviveCount();
    void AddBoosterUsedCount();
    // A level was won and the player's level number has moved on: every window drops its oldest
    // entry and opens a new one; a purchase privilege that ended before the new level closes.
    void CheckNewLevel();
    // A completed purchase with its revenue: opens (or, at the same level number, tops up) the
    // privilege that lowers the difficulty for the next levels.
    void SetIapPrivilege(float amount);

    // Over the last three finished levels (entries 0 to 2 of the windows).
    float GetWinRate() const;
    int32_t GetTotalRetryCount() const;
    int32_t GetTotalReviveCount() const;
    int32_t GetTotalBoosterUsedCount() const;

    float FinialScore() const { return finalScore; }
    int32_t CurrentLevelFinal() const { return currentLevelFinal; }
    float IapPrivilege() const { return iapPrivilege; }
    int32_t StartLevelIap() const { return startLevelIap; }
    int32_t EndLevelIap() const { return endLevelIap; }

    std::string ToJson() const;

  private:
    // Entry 3 of a window, mending the window first so a record not yet filled never breaks.
    int32_t& Current(std::vector<int32_t>& window);

    // Not stored: the part of this attempt's loss counted in advance that may still be undone.
    // A restart starts a new attempt (the level loads again and its first tap counts anew).
    int32_t lossUndoAllowance_ = 0;
};
PLATFORM_RECORD(UserScoringData, totalLevelRetryCountList, totalLoseCountList, totalReviveCountList,
                totalBoosterUsedCountList, iapPrivilege, startLevelIap, endLevelIap, finalScore,
                currentLevelFinal, retryToCaculationAgain)
