#pragma once
// The decisions of the three token-collection migration steps, as pure functions of plain values:
// no storage, no clock, no services. The steps read the records, call these and write the result.
#include <cstdint>
#include <vector>

#include "platform/time/DateTime.h"

enum class TokenCollectionEventCycleMigrationAction : int32_t { None = 0, ForceToConfiguredCycle = 1 };

class TokenCollectionEventCycleMigrationBranch {
  public:
    // ForceToConfiguredCycle exactly when the feature is on, the level reached the unlock level,
    // the player joined, there is something to move (a persisted window or a payload), the
    // persisted window (if any) was made under an older schedule version than the configured
    // one, the configured schedule has a version above 0 and a non-empty window, and now lies in
    // [configured start, configured end). The times are compared as given (one clock).
    static TokenCollectionEventCycleMigrationAction Decide(bool featureOn, int32_t currentLevel, int32_t unlockLevel,
                                                           bool joined, bool payloadPresent,
                                                           bool persistedWindowPresent,
                                                           int32_t persistedScheduleVersion,
                                                           int32_t configuredScheduleVersion, platform::DateTime now,
                                                           platform::DateTime configuredStart,
                                                           platform::DateTime configuredEnd);
};

enum class TokenCollectionLegacyMigrationAction : int32_t { None = 0, InitActivePayload = 1, SuppressLegacyPopup = 2 };

class TokenCollectionLegacyMigrationBranch {
  public:
    // None below the unlock level, with the feature off or not joined. SuppressLegacyPopup when
    // the cycle is over by time or only open through pre-start access, the level is above the
    // unlock level (a player exactly at it came in with this cycle) and the end popup was not
    // shown. InitActivePayload when the cycle runs now (not pre-start, not over) and has no
    // payload. None otherwise.
    static TokenCollectionLegacyMigrationAction Decide(bool featureOn, int32_t currentLevel, int32_t unlockLevel,
                                                       bool joined, bool payloadPresent, bool endPopupShown,
                                                       bool activeNow, bool finishedByTime, bool preStartSnapshot);
};

// A payload's four progress fields re-expressed in another threshold table.
struct TokenCollectionThresholdMigrationResult {
    int32_t totalTokens = 0;
    int32_t currentStage = 0;
    int32_t uiLastAnimatedTotal = 0;
    int32_t uiLastAnimatedStage = 0;
};

// Thresholds are cumulative: entry k is the total that completes stage k + 1. An empty list
// stands for a missing one.
class TokenCollectionThresholdMigrationBranch {
  public:
    // A total counted against `source` with `completedStage` stages done, moved into `target`
    // keeping the share of the stage it was in:
    //   - either list empty: max(0, total);
    //   - n = the shorter list's length, the stage clamped into 0 .. n; at n (every comparable
    //     stage done) the target's last threshold, so the player stays complete;
    //   - otherwise the progress inside the stage (clamped into the source stage's span) scaled
    //     to the target stage's span, rounded half away from zero, kept inside the target stage;
    //     a stage of span 0 on either side maps to the target stage's start.
    static int32_t MapTotal(const std::vector<int32_t>& source, const std::vector<int32_t>& target,
                            int32_t completedStage, int32_t total);
    // Both totals mapped, their stages recomputed in the target, and the animated pair limited
    // to the saved pair (the home bar never shows more than was earned).
    static TokenCollectionThresholdMigrationResult MapPayload(const std::vector<int32_t>& source,
                                                              const std::vector<int32_t>& target, int32_t total,
                                                              int32_t stage, int32_t animatedTotal,
                                                              int32_t animatedStage);
    // How many thresholds, from the first, the total meets; 0 without thresholds.
    static int32_t ComputeStageFromTotal(const std::vector<int32_t>& thresholds, int32_t total);
    static bool HasThresholds(const std::vector<int32_t>& thresholds) { return !thresholds.empty(); }
    static int32_t Clamp(int32_t value, int32_t min, int32_t max) {
        return value < min ? min : (value > max ? max : value);
    }
};
