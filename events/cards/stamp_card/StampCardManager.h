#pragma once
// The live stamp card: the only writer of the player's stamp-card record ("stamp_card"). It decides
// on every occasion which cycle is open (the record against the calendar and the trusted clock),
// counts stamps from earned card packs (CardPackEarnedEvent on the global bus), queues the
// stamp-card popup for the right occasions, grants milestone rewards when the player claims them,
// settles cycles that have ended, and answers the screens through snapshots and predicates.
//
// A remote-switched scene singleton kept across scene loads (switch "ca_stampcard"), made at boot
// switched on so that it hears the fetches. It listens to the bus from its creation, waits 0.1 s
// of game time, then hooks in (home start, trusted time) and reconciles. While a cycle is open a countdown
// ticks every second of game time (TimerTick); an access monitor checks every second of real time whether the
// open window changed and reconciles only then.
//
// Clock guard: with an untrusted clock, a device clock set back into a window older than the
// latest cycle on record blocks the card (no stamps, nothing available, no claim) until trusted
// time arrives or the clock moves on. A claimed milestone's bit is saved together with its grant
// (one reward transaction), so neither is lost nor paid twice.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/cards/CardConfig.h"
#include "events/cards/CardPackEarnedEvent.h"
#include "events/cards/stamp_card/StampCardConfig.h"
#include "events/cards/stamp_card/StampCardPayload.h"
#include "events/cards/stamp_card/StampCardTime.h"
#include "events/cards/stamp_card/StampCardTypes.h"
#include "framework/events/CommonHook.h"
#include "platform/bus/Bus.h"
#include "platform/bus/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "remote_config/CommonToggleManager.h"
#include "ui_kit/rewards/Reward.h"

class TrustTimeProvider;

// A read-only view of the open card handed to the screens.
struct StampCardSnapshot {
    // The system is on.
    bool IsAvailable = false;
    // Always true in a built snapshot.
    bool HasActiveCycle = false;
    StampCardTier Tier = StampCardTier::Tier1;
    int32_t Stamps = 0;
    int32_t MaxStamps = 0;
    int32_t ClaimedMilestoneMask = 0;
    // Stamps the popup should animate.
    int32_t NewlyEarnedStampCount = 0;
    // Inclusive end of the cycle, UTC.
    platform::DateTime CycleEndUtc;
    // The tier's milestones in card order; empty when none.
    std::vector<StampCardMilestoneConfig> Milestones;
    std::string CycleKey;

    // MaxStamps >= 1 and Stamps >= MaxStamps.
    bool IsComplete() const;
    // False outside 0..count-1; else Stamps >= that milestone's RequiredStamps.
    bool IsMilestoneReached(int32_t index) const;
    // False for a negative index (or one past bit 31); else that bit of ClaimedMilestoneMask.
    bool IsMilestoneClaimed(int32_t index) const;
    // Some milestone is reached and not claimed.
    bool HasClaimableRewards() const;
};

// What a claim granted: the milestones and their rewards merged by type and event id.
struct StampCardRewardGrant {
    std::string CycleKey;
    StampCardTier Tier = StampCardTier::Tier1;
    int32_t MilestoneMask = 0;
    std::vector<Reward> Rewards;

    StampCardRewardGrant() = default;
    StampCardRewardGrant(std::string cycleKey, StampCardTier tier, int32_t milestoneMask,
                         std::vector<Reward> rewards)
        : CycleKey(std::move(cycleKey)),
          Tier(tier),
          MilestoneMask(milestoneMask),
          Rewards(std::move(rewards)) {}
};

class StampCardManager : public CommonToggleManager<StampCardManager>,
                         public platform::IListener<CardPackEarnedEvent> {
  public:
    static constexpr const char* CardConfigPath = "Configs/CardConfigSO";
    static constexpr const char* StampCardConfigPath = "Configs/StampCardConfigSO";
    static constexpr const char* StampCardRemoteKey = "ca_stampcard";
    // Season key, reason and placement of developer-made cycles and packs.
    static constexpr const char* DebugSource = "devtool_stamp_card";
    // The countdown's wait (game time) and the access monitor's wait (real time), seconds.
    static constexpr float TimerWait = 1.f;
    static constexpr float AccessMonitorWait = 1.f;
    // The wait after initialisation before the manager hooks in, seconds of game time.
    static constexpr float InitializeDelay = 0.1f;

    // Loaded on first need from their paths when not set (tests may set them first). Held as
    // references: a scene change unloads unused assets, and a config unloaded is loaded again.
    platform::Ref<CardConfigSO> cardConfig;
    platform::Ref<StampCardConfig> stampCardConfig;

    // Raised after any change of the card's state.
    platform::Event<> StateChanged;
    // Raised on each countdown tick, when the countdown ends and when trusted time arrives.
    platform::Event<> TimerTick;

    std::string RemoteConfigKey() const override { return StampCardRemoteKey; }
    // Switching on reconciles and starts the access monitor (also when already on); switching off
    // stops both routines and clears the access state. A change raises StateChanged and is logged.
    void EnableSystem(bool enable) override;

    // ---- queries (they read the record through GetPayload, which may create, migrate and save it) ----
    // On, a window open without mismatch, the record's current cycle is the resolved one, and the
    // card is not fully claimed.
    bool IsCurrentCycleAvailable();
    bool CanInteractWithCurrentCycle() { return IsCurrentCycleAvailable(); }
    bool IsBlockedByCycleMismatch() const { return isCycleMismatch_; }
    // On and some archived cycle owes a pending reward.
    bool HasPendingExpiredReward();
    // On and either some archived cycle owes a pending reward, or no presentation is due and the
    // current card is complete with an unclaimed milestone.
    bool HasPendingRewardToClaim();
    // On, a presentation queued, and the current cycle open.
    bool ShouldExecuteCurrentPresentation();
    // The queued reason while ShouldExecuteCurrentPresentation holds, else None.
    StampCardPresentationReason CurrentPresentationReason();
    // The current record's card without reconciling first; none without an active cycle.
    std::optional<StampCardSnapshot> GetSnapshot();
    // While the current cycle is open: true and the time to its end (zero when already past);
    // else false and zero.
    bool TryGetTimeRemaining(platform::TimeSpan& remaining);
    // The loaded, migrated record; a new one is made and saved when none is stored (or it is
    // unreadable). Never null while an engine runs.
    std::shared_ptr<StampCardPayload> GetPayload();

    // ---- actions ----
    // The bus listener: counts stamps from a card-pack grant.
    void React(const CardPackEarnedEvent& e) override;
    // Takes the queued presentation: true with its snapshot and reason (the queue and the
    // animation count are cleared); false with an empty snapshot and None.
    bool TryConsumeCurrentPresentation(StampCardSnapshot& snapshot, StampCardPresentationReason& reason);
    // A snapshot for a popup the player opened (no new stamps to animate); true while the cycle is
    // open. The queue is not touched.
    bool TryBuildManualSnapshot(StampCardSnapshot& snapshot);
    // Grants every reached, unclaimed milestone of the current card; true with the grant.
    bool TryClaimCurrentRewards(StampCardRewardGrant& grant);
    // Grants the first pending reward of an ended cycle (one cycle per call), or else the
    // completed current card; true with the grant.
    bool TryClaimNextExpiredReward(StampCardRewardGrant& grant);
    // The popup showed: the first showing of each cycle is recorded (an empty key means the
    // current cycle); then analytics.
    void NotifyPopupShown(StampCardPresentationReason reason, const std::string& cycleKey);
    void NotifyPopupClosed(bool proceeded);
    void NotifyPopupInspected();

    // Reconciles the record with the calendar and the clock: settles an ended cycle, joins,
    // resumes or blocks the current window, prunes the archive on a trusted clock. Saves and
    // raises StateChanged only when something changed. Every entry point that changes or presents
    // the card runs it first.
    void Reconcile();

    // ---- developer operations ("devtool_stamp_card"): development builds only; each answers
    // whether it acted, and refuses (false, logged) in any other build ----
    bool DebugSetSystemEnabled(bool enabled);
    // Refuses a tier outside Tier1..Tier3 or one without milestones. Makes a three-day developer
    // cycle that the calendar never overrides.
    bool DebugStartCycle(StampCardTier tier);
    bool DebugSetStamps(int32_t stamps);
    bool DebugAddPack(CardPackType packType, int32_t amount);
    bool DebugCompleteCurrentCycle();
    bool DebugQueuePresentation();
    bool DebugExpireCurrentCycle();
    bool DebugResetData();

    // ---- state for the screens' tests and the developer panel ----
    bool IsInitialized() const { return initialized_; }
    bool IsClaimInProgress() const { return claimInProgress_; }
    bool IsTimerRunning() const { return static_cast<bool>(timer_); }
    bool IsAccessMonitorRunning() const { return static_cast<bool>(accessMonitor_); }
    bool HasActiveScheduleWindow() const { return hasActiveScheduleWindow_; }
    const std::string& ResolvedCycleKey() const { return resolvedCycleKey_; }
    bool HasProcessedFirstHomeThisProcess() const { return hasProcessedFirstHomeThisProcess_; }

    // The presentation priority of a reason: Manual 5, QualifyingPack 4, NonQualifyingPack 3,
    // DayThreeHomeReturn 2, ColdLaunch 1, anything else 0.
    static int32_t GetPresentationPriority(StampCardPresentationReason reason);
    // The rewards merged in first-seen order: equal type and event id add up.
    static std::vector<Reward> AggregateRewards(const std::vector<Reward>& rewards);

    void OnDestroy() override;

  protected:
    void InitializeManager() override;
    void DeinitializeManager() override;

  private:
    bool EnsureConfigs();
    // Its object is alive and active, so routines can run on it.
    bool IsActiveHost() const;
    // The trusted-time provider when one exists (never made here); once hooked in, the manager
    // listens to the first one it finds.
    TrustTimeProvider* FindProvider();
    platform::DateTime GetUtcNow();
    bool IsTrustedClock();
    void SavePayload();
    bool SetAccessState(bool hasActiveScheduleWindow, bool cycleMismatch,
                        const std::string& resolvedCycleKey);
    bool TryResolveActiveWindow(platform::DateTime utcNow, StampCardSeasonWindow& season,
                                StampCardWindow& window);
    bool FinalizeExpiredCurrent(StampCardPayload& record, platform::DateTime now);
    bool TryActivateWindow(StampCardPayload& record, const StampCardSeasonWindow& season,
                           const StampCardWindow& window, bool& changed);
    bool HasMissedScheduledCycle(const StampCardPayload& record, const StampCardSeasonWindow& season,
                                 const StampCardWindow& window) const;
    bool EnsureCycleTracking(StampCardPayload& record, const StampCardWindow& window);
    void RefreshAccessGuard();
    void QueuePresentation(StampCardPayload& record, StampCardPresentationReason reason);
    void OnHomeStartPrePopup();
    bool IsThirdDay(const StampCardPayload& record);
    bool HasOpenCurrentCycle(const StampCardPayload& record);
    bool IsCurrentCycleFullyClaimed(const StampCardPayload& record) const;
    bool HasCompletedCurrentCycleReward(const StampCardPayload& record);
    static bool TryFindPendingReward(StampCardPayload& record, StampCardCyclePayload*& cycle, size_t& index);
    std::optional<StampCardSnapshot> BuildSnapshot(const StampCardPayload& record,
                                                   std::optional<int32_t> animationCount) const;
    // Grants the milestones of the mask one by one; onGranted runs with each milestone's bit
    // inside the same reward transaction as its grant. The granted rewards, cloned.
    std::vector<Reward> GrantMilestones(StampCardTier tier, int32_t mask,
                                        const std::function<void(int32_t bit)>& onGranted);
    bool RequireDevelopmentBuild(const char* operation) const;

    void StartTimer();
    void StopTimer();
    void StartAccessMonitor();
    void StopAccessMonitor();
    platform::Routine InitializeRoutine();
    // Each run carries its generation: a stopped or replaced run ends at its next step.
    platform::Routine TimerRoutine(uint64_t generation);
    platform::Routine AccessMonitorRoutine(uint64_t generation);
    void OnTrustedTime();
    void OnRemoteStateFetched(bool success, bool enabled);
    void Unhook();

    std::shared_ptr<StampCardPayload> payload_;
    platform::RoutineHandle timer_;
    platform::RoutineHandle accessMonitor_;
    platform::RoutineHandle initializeRoutine_;
    uint64_t timerGeneration_ = 0;
    uint64_t monitorGeneration_ = 0;
    bool initialized_ = false;
    bool hooked_ = false;
    bool hasProcessedFirstHomeThisProcess_ = false;
    bool claimInProgress_ = false;
    bool hasActiveScheduleWindow_ = false;
    bool isCycleMismatch_ = false;
    std::string resolvedCycleKey_;
    CommonHook::Callback homeStartHook_;
    platform::Ref<TrustTimeProvider> trustedProvider_;
};
