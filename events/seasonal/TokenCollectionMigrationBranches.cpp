/*
 * Holds the rules of the migration steps as calculations on plain values. The two Decide methods
 * turn a player's state into an action, while MapPayload carries saved progress from one threshold
 * table to another by way of MapTotal and then derives the stages afresh from the mapped totals.
 */
#include "events/seasonal/TokenCollectionMigrationBranches.h"

#include <algorithm>
#include <cmath>

#include "events/StageThresholds.h"

TokenCollectionEventCycleMigrationAction TokenCollectionEventCycleMigrationBranch::Decide(
    bool featureOn, int32_t currentLevel, int32_t unlockLevel, bool joined, bool payloadPresent,
    bool persistedWindowPresent, int32_t persistedScheduleVersion, int32_t configuredScheduleVersion,
    platform::DateTime now, platform::DateTime configuredStart, platform::DateTime configuredEnd) {
    // A missing window is never current, whatever version is passed with it, so a payload alone
    // can still be moved.
    const bool persistedIsCurrent = persistedWindowPresent && persistedScheduleVersion >= configuredScheduleVersion;
    const bool force = featureOn && !persistedIsCurrent && currentLevel >= unlockLevel && joined &&
                       (persistedWindowPresent || payloadPresent) && configuredScheduleVersion > 0 &&
                       configuredEnd > configuredStart && configuredStart <= now && now < configuredEnd;
    return force ? TokenCollectionEventCycleMigrationAction::ForceToConfiguredCycle
                 : TokenCollectionEventCycleMigrationAction::None;
}

TokenCollectionLegacyMigrationAction TokenCollectionLegacyMigrationBranch::Decide(
    bool featureOn, int32_t currentLevel, int32_t unlockLevel, bool joined, bool payloadPresent, bool endPopupShown,
    bool activeNow, bool finishedByTime, bool preStartSnapshot) {
    if (currentLevel < unlockLevel || !featureOn || !joined) return TokenCollectionLegacyMigrationAction::None;
    // Tested before the payload case. With unlock level 15, a level 16 player in a finished cycle
    // is suppressed even without a payload, while a level 15 player gets None.
    if ((finishedByTime || preStartSnapshot) && currentLevel > unlockLevel && !endPopupShown)
        return TokenCollectionLegacyMigrationAction::SuppressLegacyPopup;
    if (activeNow && !payloadPresent && !finishedByTime && !preStartSnapshot)
        return TokenCollectionLegacyMigrationAction::InitActivePayload;
    return TokenCollectionLegacyMigrationAction::None;
}

int32_t TokenCollectionThresholdMigrationBranch::MapTotal(const std::vector<int32_t>& source,
                                                          const std::vector<int32_t>& target, int32_t completedStage,
                                                          int32_t total) {
    if (!HasThresholds(source) || !HasThresholds(target)) return std::max(0, total);
    const auto n = static_cast<int32_t>(std::min(source.size(), target.size()));
    const int32_t stage = Clamp(completedStage, 0, n);
    // Past this point stage is below n, which keeps the index i valid in both lists.
    if (stage == n) return target.back();
    const auto i = static_cast<size_t>(stage);
    // 64-bit: stored totals are not trusted to keep the differences inside 32 bits.
    const int64_t sourceStart = stage > 0 ? source[i - 1] : 0;
    const int64_t targetStart = stage > 0 ? target[i - 1] : 0;
    // Lists that fail to rise give a span of 0 instead of a negative one; the check below then
    // also prevents a division by zero.
    const int64_t sourceSpan = std::max<int64_t>(0, source[i] - sourceStart);
    const int64_t targetSpan = std::max<int64_t>(0, target[i] - targetStart);
    if (sourceSpan == 0 || targetSpan == 0) return static_cast<int32_t>(targetStart);
    // Example: four stages done, total 31, source stage 25 to 40, target stage 25 to 33. Progress
    // is 6 of 15, scaled to 6 * 8 / 15 = 3.2, so the result is 28. A total of 22 counts as no
    // progress and gives 25; a total of 60 counts as a full stage and gives 33.
    const int64_t progress = std::clamp<int64_t>(static_cast<int64_t>(total) - sourceStart, 0, sourceSpan);
    // Multiplied before dividing: the product is exact, so a share that is exactly half a token
    // stays exactly half and rounds away from zero (progress / span * span can land just below).
    const double scaled = static_cast<double>(progress) * static_cast<double>(targetSpan) /
                          static_cast<double>(sourceSpan);
    const int64_t mapped = targetStart + static_cast<int64_t>(std::round(scaled));
    // std::clamp needs its lower bound not above the upper; the positive target span guarantees
    // that.
    return static_cast<int32_t>(std::clamp<int64_t>(mapped, targetStart, target[i]));
}

TokenCollectionThresholdMigrationResult TokenCollectionThresholdMigrationBranch::MapPayload(
    const std::vector<int32_t>& source, const std::vector<int32_t>& target, int32_t total, int32_t stage,
    int32_t animatedTotal, int32_t animatedStage) {
    TokenCollectionThresholdMigrationResult result;
    result.totalTokens = MapTotal(source, target, stage, total);
    // Recomputed, not copied: a total mapped onto the end of its stage counts that stage as done.
    // With an empty target the total survives but the stage becomes 0.
    result.currentStage = ComputeStageFromTotal(target, result.totalTokens);
    const int32_t mappedAnimatedTotal = MapTotal(source, target, animatedStage, animatedTotal);
    const int32_t mappedAnimatedStage = ComputeStageFromTotal(target, mappedAnimatedTotal);
    // Total and stage are capped separately: a mapped animated total of 10 against a saved 8
    // becomes 8.
    result.uiLastAnimatedTotal = std::min(mappedAnimatedTotal, result.totalTokens);
    result.uiLastAnimatedStage = std::min(mappedAnimatedStage, result.currentStage);
    return result;
}

int32_t TokenCollectionThresholdMigrationBranch::ComputeStageFromTotal(const std::vector<int32_t>& thresholds,
                                                                       int32_t total) {
    return StageThresholds::Reached(thresholds, total);
}
