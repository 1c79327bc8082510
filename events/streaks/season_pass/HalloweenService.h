#pragma once
// The Halloween candy event (event id "hallo_ween", analytics feature halloween_pinata): its saved
// record, the cycle it joins, the clock guard, candy earning, the stage arithmetic, stage claims
// and analytics.
//
// While the cycle window runs, won levels, event rewards and the treats offer give candies. The
// candy thresholds of HalloweenConfig make stages; each stage above 0 is a pumpkin whose rewards
// the player claims. Every time comes from the trusted clock, the device clock standing in while
// there is no provider.
//
// The clock guard reports a rollback only without trusted time, and only when the clock reads
// more than TimeCheatToleranceSeconds before the stored login time; while it is raised no candy
// is earned and the daily step does not run. Claims are recorded and saved before anything is
// granted, so a crash in a grant never lets a pumpkin be claimed twice.
#include <cstdint>
#include <string>
#include <vector>

#include "events/HalloweenPayload.h"
#include "events/streaks/season_pass/HalloweenConfig.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "ui_kit/rewards/Reward.h"

class HalloweenService {
  public:
    static constexpr const char* EventId = "hallo_ween";
    static constexpr const char* RESOURCE_NAME_CANDY = "halloween_candy";
    static constexpr const char* RESOURCE_REASON_FREE = "reward";
    static constexpr const char* RESOURCE_NAME_AVATAR = "avatar_hlw";
    static constexpr const char* RESOURCE_NAME_FRAME = "frame_hlw";
    static constexpr int64_t TimeCheatToleranceSeconds = 60;
    // The player joins the event from this level on.
    static constexpr int32_t UnlockLevel = 13;

    // The rollback block; lives for the run. RefreshTimeCheatState raises and clears it.
    static inline bool _isTimeSkipper = false;
    static bool IsBlockedByTimeCheat() { return _isTimeSkipper; }

    // ---- record ----
    // The stored record, or none. Stays valid until the next FindPayload or SavePayload.
    static HalloweenPayload* FindPayload();
    // Stores the record under "hallo_ween"; nothing for a null record.
    static void SavePayload(const HalloweenPayload* payload);

    // ---- time ----
    // The trusted-time provider's now when one runs, else the device clock.
    static platform::DateTimeOffset TrustedNowOffset();
    static platform::DateTime TrustedNow(bool useUtcTime);
    static int64_t TrustedNowUnix();
    // A provider runs and has trusted time.
    static bool IsTrustedTime();

    // A joined cycle exists that is neither running nor over: the event has not opened yet.
    static bool IsBeforeEventStart();
    static bool IsBeforeCycleStart(bool isActiveNow, bool isFinishedByTime) {
        return !isActiveNow && !isFinishedByTime;
    }
    // A joined cycle exists and no time is left in it.
    static bool IsEventTimeOver();
    // Started, not ended, and the event switched on with its lifecycle received. False without a
    // record or before the cycle opens.
    static bool IsUnlockFeature();
    // Every stage is claimed: true without thresholds; false without a record.
    static bool HasCompletedProgress();
    // With a joined cycle: its time is over or every stage is claimed; without one false.
    static bool HasEventFinished();

    // Without trusted time, min(trusted, device) + 60 lies before the stored login: the clock went
    // back. With trusted time never.
    static bool IsLoginTimeRolledBack(int64_t lastLoginUnixTime, int64_t trustedNowUnix, int64_t deviceNowUnix,
                                      bool isTrustedTime);
    static bool IsLoginTimeRolledBack(int64_t lastLoginUnixTime, int64_t nowUnix, bool isTrustedTime) {
        return IsLoginTimeRolledBack(lastLoginUnixTime, nowUnix, nowUnix, isTrustedTime);
    }
    // The clock guard on the record: true on a rollback (block raised, the record unchanged, the
    // once-per-player "time_manipulation_attempted" sent); else the block is cleared and the login
    // time moved to the trusted now (saved when it changed). A missing or uninitialised record
    // answers the block as it stands.
    static bool RefreshTimeCheatState(HalloweenPayload* payload);

    // The daily popup may show: never stamped (below 1), or stamped on an earlier local date
    // than nowLocal's. The record form uses the trusted local now; false without a record.
    static bool IsNewDayForDailyPopup(int64_t lastDailyPopupUnixTime, platform::DateTime nowLocal);
    static bool IsNewDayForDailyPopup(const HalloweenPayload* payload);
    static void MarkDailyPopupShown(HalloweenPayload* payload);

    // ---- stages and candies ----
    // The threshold at the stage clamped into the table; 0 without thresholds.
    static int32_t ThresholdAt(int32_t stage);
    // The highest stage whose threshold the candies reach; 0 below all or without thresholds.
    static int32_t ConvertToStage(int32_t candies);
    // The stage of the record's candies (0 without a record); reports it to analytics.
    static int32_t CurrentStage();
    // The reached stages 1 .. CurrentStage that are not claimed, ascending.
    static std::vector<int32_t> GetUnclaimedStages();

    // The cycle window holds the moment: start >= 1, start < end, trusted >= start, and the later
    // of trusted and device (trusted alone when trusted) before end.
    static bool IsWithinEventTime(int64_t startUnix, int64_t endUnix, int64_t trustedUnix, int64_t deviceUnix,
                                  bool isTrusted);
    // A started, unended record, the event on, no rollback block, a joined cycle and its window
    // holding now (logged when it does not).
    static bool CanEarnCandiesNow(const HalloweenPayload* payload);
    // The candy event takes candies now, whatever stage it is at: exactly when AddCandies adds.
    // The treats offer sells only then.
    static bool CanTakeCandies();
    // An event reward's candies ("hallo_ween" rewards, the offer's owed candies): added when
    // CanTakeCandies holds, with no maximum-stage check; tracked and saved. TryAddCandies answers
    // whether they were added.
    static void AddCandies(int32_t number, const std::string& placement) { TryAddCandies(number, placement); }
    static bool TryAddCandies(int32_t number, const std::string& placement);
    // The one candy credit, ungated (callers hold their own gates): the candies rise by amount,
    // capped at INT32_MAX; the "halloween_candy" earn is sent under the placement, the steps
    // tracked and the record saved. Nothing for a null record (logged).
    static void CreditCandies(HalloweenPayload* payload, int32_t amount, const std::string& placement);

    // ---- claims ----
    // Claims a reached, unclaimed stage: records it and saves, then grants its rewards (plain
    // ones, profile ones, card packs, then puts on the last avatar and frame won) and returns
    // them. Empty without a record, for a stage claimed or not reached, or without rewards.
    static std::vector<Reward> ClaimStageReward(int32_t stage);
    // Claims every unclaimed reached stage in ascending order; their rewards in that order.
    static std::vector<Reward> ClaimAllAvailableRewards();
    static bool IsProfileReward(const Reward& reward);
    static bool IsCardPackReward(const Reward& reward);
    // Unlocks the avatar or frame the reward's amount names; an undefined amount is ignored.
    static void GrantProfileReward(const Reward& reward, const std::string& placement);
    // Wears the last avatar and the last frame among the rewards that are unlocked and not worn.
    static void ApplyProfileRewards(const std::vector<Reward>& rewards);
    static std::string StagePlacement(int32_t stage);

    // ---- cycle ----
    // The home entry's start of a cycle: joins from level 13, resyncs the persisted window with
    // the remote one, processes the cycle (InitPayload on a new one), then makes the record of a
    // window persisted before the event opened.
    static void TryInitCycleOnHomeEnter();
    static void InitPayload();
    static void TryInitPayloadInsidePersistedWindow();
    // Persists the remote lifecycle window over a differing persisted one (keeping its schedule
    // version); shared with the treats offer.
    static void ResyncPendingWindowWithRemote(const std::string& eventId);
    // The remote window is sound (end after start) and differs from the persisted one in UTC.
    static bool ShouldResyncPendingWindow(platform::DateTime persistedStart, platform::DateTime persistedEnd,
                                          platform::DateTime remoteStart, platform::DateTime remoteEnd);
    // Closes a session whose time is over by trusted time; one with unclaimed stages is left to
    // the end step, which pays them out first.
    static void CheckEndSession();
    // Ended, no longer joined, saved; the event's index entry removed (the next cycle joins anew).
    static void EndSession(HalloweenPayload* payload);

    // ---- analytics ----
    struct CandyStep {
        int32_t stage = 0;
        int32_t step = 0;
        bool operator==(const CandyStep&) const = default;
    };
    // Every candy between the two counts as a step of its stage (the pass's rule), then merged so
    // that each stage reports its highest step once.
    static std::vector<CandyStep> BuildCandyFeatureSteps(const std::vector<int32_t>& thresholds, int32_t before,
                                                         int32_t after);
    static std::vector<CandyStep> BuildCandyEarnSteps(const std::vector<int32_t>& thresholds, int32_t before,
                                                      int32_t after);
    // The stage lies in 1 .. count - 1 and the step reached its width.
    static bool IsStageCompletedByStep(const std::vector<int32_t>& thresholds, int32_t stage, int32_t step);
    static void TrackCandySteps(int32_t candiesBeforeEarn, int32_t candiesAfterEarn);
    static void TrackStage(int32_t stage);
    // Whole hours between the two, halves away from zero; 0 when last is unset or not before now.
    static int32_t StepTimeTakenHours(platform::DateTime last, platform::DateTime now);
    static platform::DateTime NextLastStepTime(platform::DateTime stored, platform::DateTime now) {
        return stored < now ? now : stored;
    }
    static int32_t RoundHours(double hours);
    static bool ShouldSendFeatureShow(bool isPushFeatureShow, int32_t openIndex) {
        return openIndex < 2 && !isPushFeatureShow;
    }
    static int32_t FeatureShowTimeHours(int64_t firstShowUnixTime, int64_t nowUnixTime);
};
