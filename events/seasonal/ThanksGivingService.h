#pragma once
// The Thanksgiving event ("thanks_giving"): a row of stages, each with a few missions that count
// play activity over the whole edition (token steps, boosters used, hard levels won, coins
// collected, first-try wins). A mission is claimed once its counter reaches its absolute target;
// a stage is finished when every mission it lists is claimed, then its reward is granted and the
// next stage opens; after the last stage the final reward waits. An edition that ends by time with
// progress left is settled once.
//
// Every rule works on the one cached payload (GetPayLoad), changes it in place and saves it;
// every change raises GameConst::OnChangeThanksGiving. Stage advances and flags are saved before
// any reward is granted, so an interrupted grant is never repeated. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/seasonal/ThanksGivingConfig.h"
#include "events/seasonal/ThanksGivingEndEventCompensation.h"
#include "events/seasonal/ThanksGivingPayload.h"
#include "player_data/cloud/EventIds.h"
#include "platform/time/DateTime.h"
#include "ui_kit/rewards/Reward.h"

class ThanksGivingService {
  public:
    static constexpr const char* EventId = EventIds::ThanksGiving;
    // Card packs owed by an earlier version of the event: "type:amount" entries joined by ';'.
    static constexpr const char* PendingCardPackRewardsKey = "thanksgiving_pending_card_packs";
    static constexpr char PendingEntrySeparator = ';';
    static constexpr char PendingFieldSeparator = ':';
    static constexpr const char* StagePlacementPrefix = "thanksgiving_event_stage_";
    static constexpr const char* CompensationPlacement = "thanksgiving_event_end_compensation";
    static constexpr const char* RewardReason = "liveops_free";

    // A finished stage: a copy of its rewards and their placement. Empty: completed false.
    struct StageCompletion {
        bool completed = false;
        int32_t stageIndex = 0;
        std::vector<Reward> rewards;
        std::string placement;
    };

    // ---- state ----
    // The cached record, else the saved one, else a new one that is cached but not saved; never null.
    static std::shared_ptr<ThanksGivingPayload> GetPayLoad();
    // The cached or saved record; null when there is none.
    static std::shared_ptr<ThanksGivingPayload> FindPayLoad();
    static void SavePayLoad(std::shared_ptr<ThanksGivingPayload> payload);
    // The running edition's record: only a saved one. A record merely cached (a reader asked
    // before the edition began) is no edition: the rules that change the record leave it alone,
    // and the next home entry starts the edition properly (stamped, its tutorial and start flag).
    static bool HasSavedPayLoad();
    static std::shared_ptr<ThanksGivingPayload> EditionPayLoad();

    // The configuration the rules read: the shared asset, or the one a test installed. Null when
    // neither exists (then there are no stages).
    static const ThanksGivingConfig* Config();
    // Installs a configuration in place of the shared asset (tests); null restores the asset.
    static void SetConfig(const ThanksGivingConfig* config) { configOverride_ = config; }
    static int32_t StageCount();

    // ---- queries ----
    // The current stage (index clamped to the configured ones); none without stages.
    static std::optional<ThanksGivingStage> GetCurrentStage();
    // Switched on, joined, and the joined cycle is running now.
    static bool IsActiveNow();
    static bool IsBlockedByTimeCheat();
    static bool CanOpen();
    // Refreshes the clock state, then active now and the clock valid.
    static bool CanTrackProgress();
    static bool IsAllStageCompleted();
    static bool IsEventCompleted();
    static bool HasPendingFinalRewardPopup();
    static bool HasStuckCompletedStage();
    static bool CheckAnyMissionClaimableInCurrentStage();
    static bool IsMissionClaimable(const ThanksGivingMission* mission);
    static bool IsMissionLocked(const ThanksGivingMission* mission);
    static bool IsMissionCompleted(const ThanksGivingMission* mission);
    // The Id of the configured stage listing the mission; an unlisted mission is logged as an error.
    static bool TryGetMissionStageId(const ThanksGivingMission* mission, int32_t& stageId);
    static int32_t GetCurrentProgress(MissionType missionType);
    static float GetStageProgressFillAmount(int32_t stageIndex);
    // "thanksgiving_event_stage_" + (index + 1).
    static std::string StageRewardPlacement(int32_t stageIndex);
    static std::string GetFinalRewardPlacement();
    static bool IsCardPackReward(const Reward* reward);
    static bool HasPendingCardPackRewards();
    // GetPayLoad().claimedFinalReward (the countdown shows a completed event as finished).
    static bool ClaimedFinalReward();

    // ---- changes ----
    // A new edition's record, stamped with the persisted window's start (else now), saved.
    static void InitPayload();
    // The home entry's cycle step: a new edition from the remote lifecycle, the framework's cycle
    // processing after the persisted end, or the first payload inside the window.
    static void ProcessCycleOnHomeEnter();
    // The mission counters (each counts only while CanTrackProgress holds).
    static void OnAddToken(int32_t amount);
    static void OnUseBooster(int32_t amount);
    static void OnCompleteHardLevel(int32_t amount);
    static void OnCollectCoins(int32_t amount);
    static void OnWinLevelFirstTry(int32_t amount);
    // Sets the mission's claimed flag and saves, then finishes the stage when it is complete.
    // Callers check IsMissionClaimable first.
    static void ClaimMission(const ThanksGivingMission* mission, StageCompletion& completion);
    static bool TryCompleteCurrentStage(StageCompletion& completion);
    static void FinishStage();
    static void MarkPendingFinalRewardPopup(bool value);
    // Grants the final reward once every stage is finished; false when already claimed or not yet due.
    static bool TryGrantFinalReward(std::optional<std::vector<Reward>>& rewards);
    static bool TryLatchCardAlbumSeason(bool isCardCollectionFeature);
    static void CheckAndLatchCardAlbumSeason();
    static bool TryGrantPendingCardPackRewards();
    static std::string GetLegacyPendingCardPackPlacement(int32_t stageCount);

    // ---- end-of-edition settlement ----
    static ThanksGivingEndEventCompensation::Input BuildCompensationInput(const ThanksGivingPayload& payload);
    static bool ShouldShowEndEventCompensation();
    static bool TryGrantEndEventCompensationAndFinalize(std::optional<std::vector<Reward>>& rewards);

    // ---- pure decisions of the cycle step ----
    // A later edition announced by the remote lifecycle has begun while the payload belongs to an
    // older one: a real remote window starting at or after the persisted end, running now.
    static bool ShouldStartNewEditionFromRemote(platform::DateTime now, platform::DateTime persistedEnd,
                                                platform::DateTime remoteStart, platform::DateTime remoteEnd);
    static bool ShouldProcessPersistedCycle(platform::DateTime now, platform::DateTime persistedEnd);

  private:
    // The saved or cached record, else an empty one that is neither cached nor saved (queries).
    static std::shared_ptr<const ThanksGivingPayload> ReadPayLoad();
    static bool AllStagesFinished(const ThanksGivingPayload& payload);
    static void RaiseChanged();
    static void StartNewEditionFromRemote(platform::DateTime remoteStart, platform::DateTime remoteEnd,
                                          int32_t version);
    static void AddToCounter(int32_t ThanksGivingPayload::*counter, const char* eventPrefix, int32_t amount);
    static inline const ThanksGivingConfig* configOverride_ = nullptr;
};

// A win counts as a first-try win when no loss of the level is left after compensation.
class ThanksGivingFirstTryWinRule {
  public:
    static bool IsFirstTryWin(int32_t lossesAfterCompensation) { return lossesAfterCompensation < 1; }
};

// The persisted window's end kept in step with the remote lifecycle while the edition runs: an
// overlapping remote window moves only the end (progress and start stay); never once the edition
// was settled.
class ThanksGivingCycleWindowSync {
  public:
    static bool ShouldSyncEnd(platform::DateTime persistedStart, platform::DateTime persistedEnd,
                              platform::DateTime remoteStart, platform::DateTime remoteEnd,
                              bool endEventCompensationDone);
    static bool TrySyncEndWithRemote();
};

// The pure clock test: without trusted time the provider's time never moves back below its saved
// mark, so a device clock more than 5 s below it was turned back; with trusted time the device may
// be off by at most 300 s either way.
class ThanksGivingTimeCheatEvaluator {
  public:
    static constexpr int64_t BackwardJumpToleranceSeconds = 5;
    static constexpr int64_t TrustedDriftToleranceSeconds = 300;
    struct Input {
        bool isBypassing = false;
        bool hasTrustedTime = false;
        int64_t deviceUtcUnix = 0;
        int64_t trustTimeUtcUnix = 0;
    };
    static bool IsCheating(const Input& input);
};

// The event's clock guard. "dev_thanksgiving_bypass_time_cheat" (device int, 1 = on) turns it off;
// it is read and written in developer builds only.
class ThanksGivingTimeProvider {
  public:
    static constexpr const char* BypassTimeCheatPrefsKey = "dev_thanksgiving_bypass_time_cheat";

    static bool IsBypassingTimeCheat();
    static void SetBypassTimeCheat(bool on);
    // Compares the device clock with trusted time; a cheat sets TempData::IsTimeSkipper, a valid
    // clock under trusted time clears it.
    static void RefreshTimeState();
    // Refreshes, then whether the clock is refused.
    static bool IsTimeInvalid();
    // Trusted time in local time (the device's local time without a provider).
    static platform::DateTime Now();
    static int64_t NowUnix();
    // Forgets the run's state (a new run, or a test).
    static void ResetRunState() { isTimeInvalid_ = false; }

  private:
    static inline bool isTimeInvalid_ = false;
};
