#pragma once
// The saved record of one Swamp Quest event and the small enumerations its rules answer with.
// Stored as JSON under "event_swamp_quest", the fields in the order below; times are whole Unix
// seconds and 0 means unset, so every time is tested above 0 before use.
#include <cstdint>

#include "platform/json/Record.h"

enum class SwampQuestResult : int32_t { None = 0, Win = 1, Lose = 2 };

// What the event means to the player now.
enum class SwampQuestStatus : int32_t {
    Hidden = 0,
    Start = 1,
    Running = 2,
    WaitingRunEnd = 3,
    RewardPending = 4,
    LoseAnimPending = 5,
    Finished = 6,
    Cooldown = 7,
};

// What the main screen animates after a level. The rules never answer OthersFinalJump: the screens
// choose it when a won run reaches its end.
enum class SwampQuestPresentation : int32_t {
    None = 0,
    Jump = 1,
    HalfProgress = 2,
    UserFinalJump = 3,
    OthersFinalJump = 4,
    LoseAnim = 5,
};

struct SwampQuestState {
    int64_t runStartUtc = 0;  // 0: no run ever
    int32_t stage = 1;
    // Milestones cleared, 0..8; below 8 the index of the milestone being played.
    int32_t milestoneIndex = 0;
    int32_t subProgress = 0;       // wins counted toward the current milestone
    int64_t lastMilestoneUtc = 0;  // the current deadline counts from here
    int64_t enteredLevelUtc = 0;   // a level in progress since then; 0: none
    int32_t coinSpent = 0;
    int32_t rvCount = 0;
    int32_t tier = -1;  // SwampQuestTier of a won run; -1: none
    int32_t winners = 0;
    int32_t n1 = 0;
    int32_t seed = 0;
    SwampQuestResult result = SwampQuestResult::None;
    int64_t endUtc = 0;  // win: the run end; loss: the elimination
    bool rewardClaimed = false;
    bool loseAnimPending = false;
    bool firstRunDone = false;
    bool stage2TutorialShown = false;
    int64_t stage2WindowStartUtc = 0;
    int64_t lastSeenNow = 0;
    int32_t participationIndex = 0;
    int64_t autoStartShownWindowUtc = 0;
    int64_t firstFeatureShowUtc = 0;
    int64_t introTutorialRunUtc = 0;

    bool HasRun() const { return runStartUtc > 0; }
    bool IsRunning() const { return runStartUtc >= 1 && result == SwampQuestResult::None; }
    SwampQuestResult Result() const { return result; }

    bool operator==(const SwampQuestState&) const = default;
};

PLATFORM_RECORD(SwampQuestState, runStartUtc, stage, milestoneIndex, subProgress, lastMilestoneUtc, enteredLevelUtc,
                coinSpent, rvCount, tier, winners, n1, seed, result, endUtc, rewardClaimed, loseAnimPending,
                firstRunDone, stage2TutorialShown, stage2WindowStartUtc, lastSeenNow, participationIndex,
                autoStartShownWindowUtc, firstFeatureShowUtc, introTutorialRunUtc)
