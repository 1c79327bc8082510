#pragma once
// The saved state of one win-streak cycle: the streak, the reward ledger (claimable and claimed
// reward ids, and the snapshot of one-time rewards the player already owns), the session and
// start-popup flags and the login-time baseline of the clock guard. Stored as one JSON record
// under the event id "win_streak"; a copy of a finished cycle's record under
// "win_streak_pending_end". A stored text that lacks a key keeps the value a new payload has.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/Record.h"

struct WinStreakPayLoad {
    bool isShowStart = true;
    std::string oldFirstWinDate;
    bool completeEvent = false;
    bool completeFirstTime = false;
    int32_t currentStreak = 0;
    int32_t previousStreak = 0;
    std::vector<std::string> unReClaimableRewards;
    std::vector<std::string> claimedRewards;
    std::vector<std::string> claimableRewards;
    bool sessionCompleted = true;
    bool useCardAlbumRewards = false;
    int64_t lastValidLoginUnixTime = 0;
    int32_t openCheckpointMilestoneId = -1;
    int32_t savedFishState = -1;
    int32_t strategyId = 1;

    WinStreakPayLoad() = default;
    WinStreakPayLoad(int32_t current, int32_t previous, std::vector<std::string> claimable,
                     std::vector<std::string> claimed, std::vector<std::string> unReClaimable, bool firstTime,
                     bool complete)
        : completeEvent(complete),
          completeFirstTime(firstTime),
          currentStreak(current),
          previousStreak(previous),
          unReClaimableRewards(std::move(unReClaimable)),
          claimedRewards(std::move(claimed)),
          claimableRewards(std::move(claimable)) {}

    // A deep copy (the lists are values, so a plain copy is one).
    WinStreakPayLoad Clone() const { return *this; }
    // One line for diagnostic logs.
    std::string ToString() const;
};
PLATFORM_RECORD(WinStreakPayLoad, isShowStart, oldFirstWinDate, completeEvent, completeFirstTime, currentStreak,
                previousStreak, unReClaimableRewards, claimedRewards, claimableRewards, sessionCompleted,
                useCardAlbumRewards, lastValidLoginUnixTime, openCheckpointMilestoneId, savedFishState, strategyId)
