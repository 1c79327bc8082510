#pragma once
// The player's scoring record: what the last finished levels cost the player and the difficulty
// score derived from it. One JSON text under "new_user_scoring_data" in the device store (a key
// the cloud copy carries); fields are written in declaration order.
//
// Each of the four lists is a window of four entries: 0 to 2 are the last three finished levels,
// oldest first, 3 is the level being played. The counters that move the windows and the score
// formulas come with the player scoring; loading, saving and filling the windows are here.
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
    // (its entries stay the most recent ones), a long one keeps its last four.
    void InitValue();

    float FinialScore() const { return finalScore; }
    int32_t CurrentLevelFinal() const { return currentLevelFinal; }
    float IapPrivilege() const { return iapPrivilege; }
    int32_t StartLevelIap() const { return startLevelIap; }
    int32_t EndLevelIap() const { return endLevelIap; }

    std::string ToJson() const;
};
PLATFORM_RECORD(UserScoringData, totalLevelRetryCountList, totalLoseCountList, totalReviveCountList,
                totalBoosterUsedCountList, iapPrivilege, startLevelIap, endLevelIap, finalScore,
                currentLevelFinal, retryToCaculationAgain)
