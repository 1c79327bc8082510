#pragma once
// The anniversary ("birthday_box") event: while it runs, every won level from level 20 earns
// pickaxes, and on the event's board each tap spends one pickaxe to break an ice block; a gift is
// revealed once every block over it is broken, a stage is complete once its gifts are all
// revealed, and each completed stage unlocks a reward. One session runs per calendar year at most
// (the year lock, kept in the progress record).
//
// The static door every other part of the game uses. It owns the session payload (through the
// event framework) and the progress record "anniversary_progress_data", which it reads and parses
// afresh for every operation and saves and flushes after every change; the rules live in the four
// modules of AnniversaryModules.h. The board's screens ask the board operations below.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/FeatureData.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/seasonal/anniversary/AnniversaryModules.h"
#include "framework/events/LevelModeType.h"
#include "ui_kit/rewards/Reward.h"

class AnniversaryService {
  public:
    static constexpr const char* EventId = "birthday_box";
    static constexpr const char* ProgressKey = "anniversary_progress_data";
    static constexpr int32_t LockedYearBase = 2026;
    // Bits 0 .. 31 of the mask: the years 2026 .. 2057.
    static constexpr int32_t LockedYearLast = LockedYearBase + 31;
    static constexpr const char* LegacyLockedYearMaskKey = "birthday_box_locked_year_mask";
    static constexpr const char* LegacyLockedCycleEndUnixKey = "birthday_box_locked_cycle_end_unix";
    static constexpr const char* PickaxeResourceName = "birthday_box_pickaxes";
    static constexpr const char* PickaxeSpendPlacementPrefix = "birthday_box_pickaxes_stage_";
    static constexpr const char* StageRewardPlacementPrefix = "birthday_box_stage_";
    static constexpr const char* InitialPickaxePlacement = "birthday_box_start";
    static constexpr const char* LevelWinPlacement = "level_win";
    static constexpr const char* RewardReason = "reward";
    static constexpr const char* UseReason = "use";
    static constexpr int32_t StartingPickaxes = 5;
    // Won levels above this number earn pickaxes.
    static constexpr int32_t MinLevelExclusive = 19;

    // ---- configuration (none when the asset is missing) ----
    static const AnniversaryConfig* Config();
    static const AnniversaryLayoutConfig* LayoutConfig();

    // ---- queries ----
    // The player is above level 19 and the event is switched on with its lifecycle received.
    static bool IsEnabled();
    // Enabled, with a session neither ended nor finished.
    static bool IsEventActive();
    static bool CanShowMinigame();
    static bool CanShowStartPopup();
    // Enabled and joined, a live started session, the joined cycle active now and its end not
    // reached by the (guarded) device clock.
    static bool CanShowHomeIcon();
    // The home icon's dot: a pickaxe to spend or a reward to claim. Polled every second.
    static bool HasHomeNotification();
    static bool HasCompletedAllStages();
    static bool HasUnclaimedRewards();
    static int32_t GetCompletedStageCountForRewardClaim(const AnniversaryProgressData* progress);
    static int32_t GetTokenBalance();
    static bool ShouldShowFirstTutorial();
    static bool IsCurrentStageCompleted();
    static std::shared_ptr<AnniversaryPayload> FindPayload();
    // The stored progress, or a fresh record of 5 pickaxes (not saved) when there is none or it
    // does not read; the legacy lock keys are folded in (and deleted) on every read.
    static AnniversaryProgressData GetProgressData();
    static bool IsBlockedByTimeCheat();
    // What the home screen asks of a session.
    static bool HasPayload() { return static_cast<bool>(FindPayload()); }
    static bool IsSessionEnded();

    // ---- year lock ----
    // The year the cycle starts in (its end, else now, when unset) is locked.
    static bool IsCycleLocked(const UserEventCycleSnapshot& snapshot);
    // Locks the year the session's cycle started in.
    static void LockCurrentCycle(const AnniversaryPayload& payload);

    // ---- session and board ----
    // A new session for the cycle, unless its year is locked.
    static void InitPayload(const UserEventCycleSnapshot& snapshot);
    static void StartMinigameSession();
    static void EnsureBoardInitialized();
    // Spends one pickaxe on an unbroken block of the current board.
    static HitBlockResult HitBlock(int32_t blockId);
    static std::vector<int32_t> AutoBreakRemainingBlocksForCompletedStage();
    static void AdvanceToNextStage();
    // None while the device clock is refused, or when there is nothing to claim.
    static std::optional<std::vector<Reward>> ClaimStageReward(int32_t stageId);
    // Every completed stage's unclaimed reward (the end of a session: the clock guard is not asked).
    static std::vector<Reward> ClaimAllAvailableRewards(const std::function<void()>& onCompleted = {});
    static void CheckEndSession();
    // Locks the cycle's year, ends the session and blanks the progress (keeping the year locks).
    static void MarkSessionEnded();
    static void MarkSessionFinished();
    static void MarkTutorialSeen();
    static void MarkHandTutorialConsumed();

    // ---- pickaxes ----
    // Level above 19, the clock not refused, the event active with its joined cycle active now,
    // and stages left.
    static bool CanEarnPickaxesFromLevelWin(int32_t playerLevel);
    // Hard 2, VeryHard 3, any other mode 1.
    static int32_t GetPickaxesRewardForLevelMode(LevelModeType levelMode);
    // The pickaxes granted for a won level (0 when it earns none).
    static int32_t GrantPickaxesFromLevelWin(LevelModeType levelMode, int32_t playerLevel);
    static void AddPickaxes(int32_t amount, const std::string& placement);
    static void ResetPickaxes();

    // ---- analytics ----
    static void TrackFeatureOpenMetricove();
    static void TrackFeatureCloseMetricove(FeatureAction action);
    static void TrackFeatureFirstShowMetricove(FeatureAction action);
    static void TrackFeatureProceedMetricove();
    static void TrackFeatureInspectMetricove();
    static void TrackFeatureStageMetricove(int32_t stageId);
    static void SetNextFeatureOpenTypeMetricove(FeatureData::OpenTypeEnum openType) { nextFeatureOpenType_ = openType; }
    static void TrackPickaxeEarnMetricove(int32_t amount, const std::string& placement);
    static void TrackPickaxeSpendMetricove(int32_t amount, int32_t stageId);

    // ---- developer panel ----
    static void SetPickaxesForDevTool(int32_t amount);
    static int32_t BreakAllCurrentStageItemBlocksForDevTool();

  private:
    static void SaveProgress(const AnniversaryProgressData& progress);
    static void ApplyLegacyLockMigration(AnniversaryProgressData& progress);
    static const AnniversaryLayout* CurrentLayout(const AnniversaryProgressData& progress);
    static bool JoinedSnapshotActive();
    static void ResetFeatureFirstOpenTime();

    static inline AnniversaryBoardModule board_;
    static inline AnniversaryEventModule events_;
    static inline AnniversaryTokenModule tokens_;
    static inline AnniversaryRewardModule rewards_;
    static inline FeatureData::OpenTypeEnum nextFeatureOpenType_ = FeatureData::OpenTypeEnum::Auto;
};

// The feature's named analytics events: "birthday_box_" + suffix.
class AnniversaryAnalytics {
  public:
    static constexpr const char* Prefix = "birthday_box_";
    static void Track(const std::string& suffix);
    static void TrackStageComplete(int32_t stageId) { Track("stage_" + std::to_string(stageId + 1)); }
    static void TrackPickaxeEarn(int32_t amount) {
        if (amount > 0) Track("pickaxe_earn_" + std::to_string(amount));
    }
    static void TrackPickaxeSpend(int32_t amount) {
        if (amount > 0) Track("pickaxe_spend_" + std::to_string(amount));
    }
    static void TrackEndCase(const std::string& endCase) { Track("end_case_" + endCase); }
};
