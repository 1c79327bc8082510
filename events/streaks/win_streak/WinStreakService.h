#pragma once
// The win-streak event's state underneath the manager: the saved payload of the running cycle
// ("win_streak") and the copy of a finished cycle's payload ("win_streak_pending_end"), joining
// and the strategy latched for a cycle, the login-time guard every write passes first, the first
// win of a local day, the reward ledger (claimable and claimed ids, the snapshot of one-time
// rewards owned for good), the switch between the base and the card-album reward tables, and the
// claiming of milestone rewards behind the reward presentation. Static; main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/ClockRollbackReport.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/rollback/EventCycleRollbackTypes.h"
#include "events/streaks/win_streak/WinStreakConfig.h"
#include "events/streaks/win_streak/WinStreakPayLoad.h"
#include "platform/engine/Routine.h"
#include "platform/time/DateTimeOffset.h"
#include "shop/BigRewardType.h"
#include "ui_kit/rewards/Reward.h"

struct EventCycleRollbackContext;

// The pure rules of the login-time guard and of local day keys.
class WinStreakClockRollbackLogic {
  public:
    static constexpr int64_t RollbackToleranceSeconds = 300;
    static constexpr const char* StableDateFormat = "yyyy-MM-dd";

    // No baseline yet (below 1), a trusted clock, or a clock no more than the tolerance behind.
    static bool IsObservationValid(int64_t lastValidLoginUnixTime, int64_t resolvedNowUnixTime, bool isTrusted,
                                   int64_t toleranceSeconds);
    // Trusted: now (backwards too); untrusted: never back.
    static int64_t ResolveNextBaseline(int64_t lastValidLoginUnixTime, int64_t resolvedNowUnixTime, bool isTrusted);
    // The observation's local date as "yyyy-MM-dd".
    static std::string BuildLocalDateKey(platform::DateTimeOffset observation);
    // The stored date (exact "yyyy-MM-dd", else a lenient parse) is the observation's local date.
    static bool IsSameLocalDate(const std::string& storedValue, platform::DateTimeOffset observation);
};

// Whether a finished cycle's payload is to be captured as the pending-end copy.
class WinStreakRollbackCaptureLogic {
  public:
    static bool IsCachedPayloadStale(const EventCycleRollbackCycleIdentity& cached,
                                     const EventCycleRollbackCycleIdentity& finishing);
    static bool ShouldCaptureFinishingCycle(bool isFinishedByTime, bool hasCachedPayload,
                                            const EventCycleRollbackCycleIdentity& cached,
                                            const EventCycleRollbackCycleIdentity& finishing);
    // The rollback capture: the source cycle is over by trusted time, the target is a later cycle
    // that has begun, and no copy of the source itself is held.
    static bool ShouldCaptureFinishedCycle(bool hasCachedPayload, const EventCycleRollbackCycleIdentity& cached,
                                           const EventCycleRollbackCycleIdentity& source,
                                           const EventCycleRollbackCycleIdentity& target,
                                           platform::DateTimeOffset trustedNow);
    // Both valid and distinct, the source over by trusted time, and the target a later cycle that
    // has begun.
    static bool IsLaterBegunCycle(const EventCycleRollbackCycleIdentity& source,
                                  const EventCycleRollbackCycleIdentity& target, platform::DateTimeOffset trustedNow);
};

class WinStreakService {
  public:
    using PayloadPtr = std::shared_ptr<WinStreakPayLoad>;

    static constexpr const char* EventId = "win_streak";
    static constexpr int64_t MinPersistIntervalSeconds = 60;
    static constexpr const char* PendingEndPayloadEventId = "win_streak_pending_end";
    static constexpr const char* PendingEndIdentityKey = "win_streak_pending_end_identity";
    static constexpr const char* TimeManipulationEvent = ClockRollbackReport::EventName;

    // ---- storage, joining, the strategy of a cycle ----
    static PayloadPtr FindPayLoad();
    static PayloadPtr GetPayLoad();
    static void SavePayLoad(PayloadPtr payload);
    static void JoinEvent();
    // Joins when the event is switched on and the manager says the feature is available.
    static void EnsureJoinEvent();
    // A new payload for the cycle: baseline now, card-album mode from the record, the strategy latched.
    static void InitPayload();
    static int32_t ResolveStrategyIdForCurrentCycle();

    // ---- login time ----
    // The clock the guard reads: the trusted-time provider when one exists, else the device.
    // Tests may install a source; none restores the real one.
    using LoginClockSource = std::function<void(platform::DateTimeOffset& now, bool& isTrusted)>;
    static void SetLoginClockSource(LoginClockSource source) { clockSource_ = std::move(source); }
    static bool TryResolveLoginClock(platform::DateTimeOffset& resolvedNow, bool& isTrusted);
    static bool IsValidLoginTime(const WinStreakPayLoad* payload);
    static bool IsValidLoginTime();
    // The guard. A null payload means the stored one (none: false). saveChanges is only for the
    // live payload.
    static bool ValidateAndTouchLoginTime(WinStreakPayLoad* payload, bool saveChanges);
    static bool ValidateAndTouchLoginTime(WinStreakPayLoad* payload, platform::DateTimeOffset resolvedNow,
                                          bool isTrusted, bool saveChanges);
    static void TouchLastValidLoginTime();
    // The guard with saving; refused, it also tells the player the clock looks wrong.
    static bool ValidateInteractionTime();
    // Sends "time_manipulation_attempted" once per player record (the flag is shared).
    static void ReportClockRollbackOnce();

    // ---- session and flags ----
    static void StartNewSession();
    static void MarkSessionCompleted();
    static void ConsumeSession();
    static bool IsSessionNotCompleted();
    static void CompleteEvent(WinStreakPayLoad* usedPayload = nullptr);
    static bool IsEventCompleted();
    static bool ShouldShowStartPopup();
    static void MarkShownStartPopup();
    static int32_t GetOpenCheckpointMilestoneId();
    static void SetOpenCheckpointMilestoneId(int32_t milestoneId);
    static int32_t GetSavedFishState();
    static void SetSavedFishState(int32_t state);
    static bool IsDayFirstWin();
    static bool IsDayFirstWin(const WinStreakPayLoad* payload, platform::DateTimeOffset resolvedNow);
    // True once per local day: stamps the day and saves.
    static bool TryClaimFirstWin();

    // ---- the pending-end payload ----
    static void EnsureOldPayloadHydrated();
    static bool HasCachedOldPayload();
    static EventCycleRollbackCycleIdentity CachedOldCycleIdentity();
    static bool HasPersistedPendingEndPayload();
    // The home-entry capture of a finished cycle's payload, before the cycle is processed.
    static void StoreOldPayloadIfNotInCycleWindow();
    static bool TryGetOldPayload(PayloadPtr& oldPayload);
    static bool TryConsumeOldPayload(PayloadPtr& oldPayload);
    static void RecordSettledOldPayloadSnapshot();
    static void ClearOldPayloadCache();
    static void SavePendingEndIdentity(const EventCycleRollbackCycleIdentity& identity);
    static bool TryLoadPendingEndIdentity(EventCycleRollbackCycleIdentity& identity);
    static bool TryMigratePendingEndPayload(const std::function<bool(WinStreakPayLoad&)>& migrate);
    static int32_t RollbackGeneration() { return rollbackGeneration_; }
    // A completed rollback of the win streak (the rollback handling raises it).
    static void NoteRollbackCompleted() { ++rollbackGeneration_; }

    // ---- the clock-rollback transaction (WinStreakRollbackAdapter calls these) ----
    // Before the rollback core resets the live payload: keeps a copy of it as the pending-end
    // copy of the finished source cycle. A copy of that same cycle already held is kept; a copy of
    // another (older) cycle is dropped first, so it cannot block the capture.
    static void StoreOldPayloadForFinishedCycle(const EventCycleRollbackCycleIdentity& identity);
    // After the core: one more rollback generation, then the pending-end copy is kept only when
    // it is the finished source cycle's and the target is a later, begun cycle; else cleared.
    // Nothing for a null context.
    static void ReconcileOldPayloadAfterRollback(const EventCycleRollbackContext* context);
    // The login-time baseline of the live payload becomes trustedNow (saved).
    static void RebaseLastValidLoginTime(platform::DateTimeOffset trustedNow);
    // "<invalid>", or "<start:O>..<end:O>/v<version>" in UTC; diagnostics only.
    static std::string FormatCycleIdentity(const EventCycleRollbackCycleIdentity& identity);

    // ---- reward ledger ----
    static bool IsClaimable(const WSReward& reward, const WinStreakPayLoad* usedPayload);
    static void MarkClaimableReward(const WSReward& reward);
    static bool IsClaimed(const WSReward& reward, const WinStreakPayLoad* usedPayload);
    static void MarkClaimReward(const WSReward& reward, WinStreakPayLoad* usedPayload);
    static bool IsMilestoneClaimedFromPayload(const WSMilestone& milestone, const WinStreakPayLoad& payload);
    static bool AreAllRewardIdsClaimable(const WSMilestone& milestone, const std::vector<std::string>& claimableIds);
    static bool SyncNonReclaimableRewardSnapshot(const WinStreakStrategySO* strategy, WinStreakPayLoad* payload);

    // ---- card-album reward mode ----
    static bool IsCardAlbumSeasonActive();
    static bool SynchronizeCardAlbumRewardMode(const WinStreakStrategySO* strategy);
    static bool SynchronizeCardAlbumRewardMode(const WinStreakStrategySO* strategy, WinStreakPayLoad* payload,
                                               bool shouldUseCardAlbumRewards);
    static bool EnsureCardAlbumRewardState(const WinStreakStrategySO* strategy, WinStreakPayLoad* payload,
                                           bool saveChanges);
    static bool EnsureCardAlbumRewardState(const WinStreakStrategySO* strategy);
    // The album's season reset or a change of its rewards: brings the live payload in step.
    static void SynchronizeCardAlbumRewardState();
    static bool ReconcileCardAlbumRewardState(const WinStreakStrategySO* strategy, WinStreakPayLoad* payload,
                                              bool isCardAlbumUnlocked);

    // ---- claiming ----
    // One milestone of the live payload, recorded and granted in one reward transaction, then
    // shown. True when it granted.
    static bool ClaimReward(int32_t milestoneIndex);
    // Everything still claimable (of the live payload, or of the given one) behind one reward
    // presentation; each milestone is recorded and granted when the presentation hides, unless a
    // rollback happened meanwhile. done hears whether anything was granted.
    static platform::Routine ClaimAllAvailableRewards(PayloadPtr usedPayload, std::function<void(bool)> done = {});
    struct MilestoneGrant {
        int32_t index = 0;
        WSMilestone milestone;
        std::vector<Reward> rewards;
    };
    // The deferred half: true when it granted.
    static bool ClaimAndGrantRewardsInAllMilestones(const std::vector<MilestoneGrant>& rewards,
                                                    WinStreakPayLoad* usedPayload, int32_t snapshotGeneration);
    static BigRewardType ResolveBigRewardType(bool isHalloweenTheme, bool isGrandFinale);
    static std::string ResolveAvatarSprite(const std::vector<Reward>& rewards);
    // Rewards summed by kind, in order of first appearance.
    static std::vector<Reward> Aggregate(const std::vector<Reward>& rewards);

    // Forgets the run's state (a new engine, tests).
    static void ResetRunState();

  private:
    // Stores a copy of the live payload as the pending-end copy, with the cycle's identity when
    // it is valid.
    static void CapturePendingEnd(const WinStreakPayLoad& live, const EventCycleRollbackCycleIdentity& identity);
    static bool SaveIfLive(WinStreakPayLoad* payload);

    static inline PayloadPtr oldPayLoad_;
    static inline UserEventCycleSnapshot oldSnapshot_;
    static inline EventCycleRollbackCycleIdentity oldCycleIdentity_;
    static inline bool pendingEndPayloadLoaded_ = false;
    static inline int32_t rollbackGeneration_ = 0;
    static inline LoginClockSource clockSource_;
};
