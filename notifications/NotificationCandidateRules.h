#pragma once
// The rules and helpers the notification candidate sources share: the tutorial and milestone
// levels, the new-level rule, the threshold steps, one windowed progress candidate, the churn
// ladder. Pure functions of their arguments (UtcWallClockToLocal reads the device's zone).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "notifications/NotificationRecords.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

class NotificationCandidateRules {
  public:
    static constexpr int32_t TutorialLastLevel = 8;
    static constexpr int32_t LevelsMilestone = 100;
    static constexpr int32_t NewLevelWithinLevels = 50;
    static constexpr int32_t NewPlayerLastHours = 48;
    static constexpr platform::TimeSpan LastChurnRowWindow =
        platform::TimeSpan(6 * platform::TimeSpan::TicksPerDay);

    // The next level to play is past the tutorial.
    static bool IsTutorialDone(int32_t nextLevel);
    // (level without loop, previous content's level count, current content's level count).
    static bool HasNewLevelsFor(int32_t currentLevelNotLoop, int32_t maxLevelLastVer, int32_t maxLevelCurrentVer);
    // "levels_new_" + the count.
    static std::string NewLevelsOnceKey(int32_t maxLevelCurrentVer);
    // Takes the time as universal time and gives the device's local time (kind Local).
    static platform::DateTime UtcWallClockToLocal(platform::DateTime time);
    // One windowed candidate; nothing when until is not later than the exit or than from.
    static void AddProgress(std::vector<NotificationCandidate>& list, const std::string& id, NotificationTier tier,
                            platform::DateTime from, platform::DateTime until, platform::DateTime eventStart,
                            platform::DateTime eventEnd, const std::string& onceKey, platform::DateTime exit);
    // The last threshold strictly below value, unless it or a greater one was delivered; -1 for
    // none. Thresholds ascend.
    static int32_t HighestUnsentThreshold(const std::vector<int32_t>& thresholds, double value,
                                          const std::function<bool(int32_t)>& delivered);
    // The churn ladder after the exit (without once keys), in hours order.
    static std::vector<NotificationCandidate> Churn(platform::DateTime exit, bool tutorialDone);
};
