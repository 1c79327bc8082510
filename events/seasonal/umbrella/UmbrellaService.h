#pragma once
// The umbrella missions event ("party_duties"): from level 30 the player fills a row of stages by
// claiming missions; each mission counts one kind of activity on a running counter that every
// stage's target is measured against. A finished stage opens a reward box; after the last stage a
// final reward waits. The event runs at most once per calendar year of its cycle (the year lock).
// Static: the saved record is the payload store's cached instance, changed in place and saved.
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "events/seasonal/umbrella/UmbrellaConfigSO.h"
#include "events/seasonal/umbrella/UmbrellaPayload.h"
#include "ui_kit/rewards/Reward.h"

struct UserEventCycleSnapshot;

class UmbrellaService {
  public:
    static constexpr int32_t LockedYearBase = 2026;
    static constexpr int32_t LockedYearLast = 2057;
    static constexpr const char* LegacyLockedYearMaskKey = "party_duties_locked_year_mask";
    static constexpr int32_t UnlockLevel = 30;
    // The final reward's placement, whatever the number of stages.
    static constexpr const char* FinalRewardPlacement = "party_duties_stage_4";
    // "party_duties_stage_" + (stageIndex + 1).
    static std::string StagePlacement(int32_t stageIndex);

    static bool IsEnable();
    // Switch, level >= 30, joined, guard refreshed, active joined snapshot; no payload: true; a
    // locked cycle year: false; else a set endedSession is cleared and saved.
    static bool IsActive();
    static bool CanShowHomeIcon() { return IsActive(); }
    static bool CanOpen();
    static bool IsBlockedByTimeCheat();

    // The stored payload after the legacy mask migration and the back-fills; null when none.
    static std::shared_ptr<UmbrellaPayload> GetPayLoad();
    static bool HasPayload();
    static void SavePayload();
    // A fresh session record keeping the year mask; refused in a locked year. Also resets the
    // analytics time-taken and (re)registers the mission tracker.
    static void InitPayload();

    static const UmbrellaStageConfig* GetCurrentStage();
    static bool IsMissionCompleted(int32_t missionId, int32_t stageIndex);
    static bool IsMissionClaimable(int32_t missionId, int32_t stageIndex);
    static bool ClaimMission(int32_t missionId, int32_t stageIndex);
    static bool IsMissionCompleted(int32_t missionId);
    static bool IsMissionClaimable(int32_t missionId);
    static bool ClaimMission(int32_t missionId);

    static float GetStageProgressFillAmount(int32_t stageIndex);
    static int32_t GetClaimedMissionsCount(int32_t stageIndex);
    static bool CheckAnyMissionClaimableInCurrentStage();
    static bool IsStageRewardClaimable(int32_t stageIndex);
    static bool CheckAnyStageRewardClaimable();
    static bool IsAllStageCompleted();

    static void FinishStage();
    static void ClaimFinalReward();
    // Grants every open stage box and (all stages done) the final reward; null without payload or
    // configuration; saves only on a change.
    static std::unique_ptr<std::vector<Reward>> ClaimAllAvailableRewards();
    static void CheckEndSession();
    static void MarkSessionEnded();

    static bool IsCurrentCycleYearLocked();
    static bool IsCycleYearLocked(const UmbrellaPayload* payload, const UserEventCycleSnapshot& snapshot);
    // The year of the cycle's local start (when set), else of its local end, else of today.
    static int32_t ResolveCycleYear(const UserEventCycleSnapshot& snapshot);

    // Developer panel: joins and starts a session when needed, then adds to a mission counter.
    static void AddProgressForDevTool(int32_t missionId, int32_t amount);

  private:
    static void LockCurrentCycleYear(UmbrellaPayload& payload);
    static void ResetAnalyticsTimeTaken();
};
