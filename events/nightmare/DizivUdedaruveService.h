#pragma once
// The Nightmare leaderboard event as the rest of the game asks it: its remote configuration, its
// saved payload, its clock and window, and the cloud push of its progress.
//
// A player joins on the device first (provisional) and the leaderboard service confirms the join
// later; runs follow the cadence of the configuration; the end flow waits for trusted time.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/nightmare/DizivUdedaruveConfig.h"
#include "events/nightmare/DizivUdedaruvePhase.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbApi.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbTypes.h"
#include "home/widgets/LevelHomeNightmare.h"
#include "platform/bus/Event.h"
#include "platform/json/Record.h"
#include "platform/time/DateTime.h"
#include "ui_kit/rewards/Reward.h"

// A player's saved participation in one leaderboard event, as the event stores it under
// "event_diziv_udedaruve" (fields and their order are the stored format).
struct DizivUdedaruvePayload {
    std::string lbEventId;
    bool joined = false;
    bool joinConfirmed = false;
    int64_t joinUtcUnix = 0;
    int32_t joinLevel = 0;
    bool startPopupShown = false;
    bool firstFlowCompleted = false;
    std::string groupId;
    int32_t nightmaresPlayed = 0;
    int32_t normalWinsSinceLastNightmare = 0;
    bool hasNightmareInProgress = false;
    int32_t inProgressNightmareIndex = 0;
    int32_t reviveCountInNightmare = 0;
    int32_t confirmedTokens = 0;
    int32_t lastSeenRank = 0;
    int32_t milestoneAnimatedTokens = 0;
    bool homeSlotsRevealed = false;
    std::vector<int32_t> claimedMilestones;
    bool finishedPopupShown = false;
    bool rewardClaimed = false;
    bool rankRewardClaimed = false;
    int64_t lastLoginUnixTime = 0;
    bool trackedFeatureShow = false;
    int32_t trackedMilestoneStage = 0;
    int32_t trackedStepStage = 0;
    int32_t trackedStepCount = 0;
    int64_t trackedLastStepUtcUnix = 0;
    int32_t trackedRank = 0;
};
PLATFORM_RECORD(DizivUdedaruvePayload, lbEventId, joined, joinConfirmed, joinUtcUnix, joinLevel, startPopupShown,
                firstFlowCompleted, groupId, nightmaresPlayed, normalWinsSinceLastNightmare, hasNightmareInProgress,
                inProgressNightmareIndex, reviveCountInNightmare, confirmedTokens, lastSeenRank,
                milestoneAnimatedTokens, homeSlotsRevealed, claimedMilestones, finishedPopupShown, rewardClaimed,
                rankRewardClaimed, lastLoginUnixTime, trackedFeatureShow, trackedMilestoneStage, trackedStepStage,
                trackedStepCount, trackedLastStepUtcUnix, trackedRank)

class DizivUdedaruveService {
  public:
    static constexpr const char* EventId = "diziv_udedaruve";
    static constexpr const char* PayloadKey = "event_diziv_udedaruve";
    static constexpr const char* ConfigRemoteKey = "diziv_udedaruve_config";
    static constexpr const char* LifecycleRemoteKey = "diziv_udedaruve_lifecycle";
    static constexpr const char* DefaultLifecycle =
        R"({"events":[{"eventType":1,"realStartTime":"2026-11-06 00:00:00","realDuration":{"days":7},"isLooping":false,"loopInterval":{"days":14}}]})";
    static constexpr const char* LbEventId = "xxipmkmf_gvgz_d_ljrjuljdt_ygf_79310282";
    static constexpr int32_t NightmareLevelPoolSize = 50;
    static constexpr int32_t StateRefreshIntervalSeconds = 30;
    static constexpr const char* LocalGroupIdPrefix = "local-";
    static constexpr const char* NoInternetTooltip = "You need an internet connection!";

    // The configuration parsed from the remote text "diziv_udedaruve_config". Parsed again only
    // when that text differs from the one last parsed (two missing texts are equal), so a fetch
    // takes effect at the next call and nothing else re-parses. Never fails. The reference stays
    // valid for the run; writing through it (tests do) holds until the remote text changes.
    static DizivUdedaruveConfig& GetConfig();
    // Forgets the parsed configuration, so the next GetConfig parses afresh.
    static void ForgetConfig();
    // The remote lifecycle text, or DefaultLifecycle while that text is missing or empty.
    static std::string GetLifecycleJson();

    // The developer override of the leaderboard event id when set, else LbEventId.
    static std::string CurrentLbEventId();
    // The stored payload of the current leaderboard event (the shared cached object), or null:
    // nothing stored, a payload of another leaderboard event (it stays stored until a join
    // replaces it), or stored text that does not read (logged "Error load event: diziv_udedaruve",
    // the text left as it is).
    static std::shared_ptr<DizivUdedaruvePayload> FindPayload();
    static bool IsCurrentEventPayload(const DizivUdedaruvePayload* payload, const std::string& lbEventId);
    // Nothing for null; stamps CurrentLbEventId into an empty lbEventId, then writes, caches and
    // flushes at once.
    static void SavePayload(const std::shared_ptr<DizivUdedaruvePayload>& payload);

    // The developer block switch is off and the configuration's "enable" is on.
    static bool IsEnabled();
    // The level is above the configuration's unlock level.
    static bool IsUnlocked(int32_t level);
    // The server window once one arrived in this run, else the lifecycle's; the time converted to
    // UTC (unspecified taken as UTC); start included, end excluded; Invalid without a window.
    static DizivUdedaruvePhase GetPhaseAt(platform::DateTime time);
    static DizivUdedaruvePhase GetPhase();
    // Enabled, and Active at the event clock.
    static bool IsActive();
    // The server window when one arrived in this run, else the lifecycle's; false without either.
    static bool TryGetWindowUtc(platform::DateTime& startUtc, platform::DateTime& endUtc);
    // Enabled, trusted time known, and Active at trusted time.
    static bool IsTrustedTimeInWindow();
    static std::optional<platform::DateTime> GetServerUtcOrNull();
    // Trusted time (not the leaderboard's clock): false with MinValue while it is not known, and a
    // trusted-time request is started.
    static bool TryGetServerUtc(platform::DateTime& utc);
    // The event clock (DizivUdedaruveTimeProvider::NowUtc).
    static platform::DateTime NowUtc();
    static platform::DateTime PeekNowUtc() { return NowUtc(); }

    static bool HasJoined();
    static bool IsProvisionalJoin();
    // Active, unlocked at the level, and not joined.
    static bool CanJoin(int32_t level);
    static int32_t GetDisplayTokens();
    static int32_t GetLastSeenRank();
    // Stores and saves when a payload exists and the rank differs.
    static void SetLastSeenRank(int32_t rank);
    // A joined payload's group, first filled with CreateLocalGroupId and saved when empty;
    // "local-none" without a joined payload.
    static std::string GetOrCreateGroupId();
    static std::string CreateLocalGroupId(int64_t unixSeconds, int32_t level);
    // Hidden without a joined payload, after the end flow or while disabled; else by the phase at
    // the event clock: Active, Finished after the end, Hidden before the start or without window.
    static DizivUdedaruveIconState GetHomeIconState();
    static void NotifyHomeIconStateChanged();
    // End minus the event clock, never below zero; zero and false without a window.
    static bool TryGetTimeRemaining(platform::TimeSpan& remaining);
    // Until the start for a player not joined, enabled and unlocked at the level, before the start.
    static bool TryGetTimeUntilStart(int32_t level, platform::TimeSpan& span);
    // Until the end for a joined player while enabled and before the end.
    static bool TryGetTimeUntilEnd(platform::TimeSpan& span);

    // ---- Joining and server synchronisation ----
    // Joins provisionally at the level (CanJoin, a fresh payload of the current leaderboard event,
    // the queue of an older event's payload cleared first); false when it cannot or already did.
    static bool TryJoin(int32_t level);
    // TryJoin; on success sets startPopupShown, saves and, when online, RequestConfirmJoin(onDone).
    // False (onDone not called) when the join failed.
    static bool StartFromHomeFlow(int32_t level, bool online, std::function<void(bool)> onDone);
    // Confirms a provisional join at the service (one Join in flight for all waiters); true at once
    // when already confirmed, false at once when not joined or trusted time is not in the window.
    static void RequestConfirmJoin(std::function<void(bool)> onDone);
    // Takes a good Join answer: confirms at the request's trusted time, then group, total, cache and
    // profile sync. False, changing nothing, when the confirmation is refused.
    static bool ApplyJoinResult(const DizivUdedaruveLbResult& result, std::optional<platform::DateTime> trustedUtc);
    // RequestConfirmJoin(onDone) and true when online with a provisional join; else false.
    static bool TryConfirmProvisionalJoin(std::function<void(bool)> onDone);
    static bool ConfirmJoin(std::optional<platform::DateTime> utc);
    // None, Discard (payload and queue deleted) or Confirm, as the join resolver decides; None while
    // the event clock says active but trusted time does not.
    static DizivUdedaruveProvisionalJoinDecision ResolveProvisionalJoin();
    static DizivUdedaruveProvisionalJoinDecision ResolveProvisionalJoin(
        std::optional<platform::DateTime> utc, bool enabled,
        const std::function<DizivUdedaruvePhase(platform::DateTime)>& phaseAt);
    static DizivUdedaruveProvisionalJoinDecision ResolveProvisionalJoin(std::optional<platform::DateTime> utc,
                                                                        bool enabled, const std::string& lifecycleJson);
    // ResolveProvisionalJoin; on Confirm, RequestConfirmJoin without callback.
    static DizivUdedaruveProvisionalJoinDecision ResolveProvisionalJoinOnline();
    static bool HasJoinedCycleEnded();
    // A confirmed join becomes provisional (saved) and the cached board goes.
    static void MarkNotJoined();
    // One GetState at most in flight and at most one per 30 s of real time; onDone(false) at once
    // when refused. Raises ServerStateRefreshed after onDone when a state was applied.
    static void RefreshServerState(std::function<void(bool)> onDone = nullptr);
    // A server state arrived: its window and clock drive the event for the rest of the run
    // (DizivUdedaruveServerClock), joined or not; for a joined payload, its join, group and total.
    static void ApplyServerState(const DizivUdedaruveLbState& state);
    // An accepted attempt: the confirmed total (analytics for a win), the run's in-run values, the
    // cache dropped and TokensPushed raised. Nothing without a result.
    static void ApplyAttemptAccepted(const DizivUdedaruveLbResult* result, bool won, bool currentRun);
    // Stores a board's total (0 or more) when it differs.
    static void ApplyBoardTotal(int32_t total);
    // Forgets the server state and the in-memory request state (tests; a new run starts without).
    static void ForgetServerState();

    static inline platform::Event<> ServerStateRefreshed;
    static inline platform::Event<> HomeIconStateChanged;
    static inline platform::Event<> TokensPushed;

    // Starts a background cloud sync (SaveTrigger) of the event's progress, inside a guard that
    // logs any error. Nothing while the cloud sync service is absent.
    static void PushProgressToCloud();

    // ---- Runs, home slots and the event end ----
    static inline bool HasWonNormalLevelSinceLevelStart = false;
    static constexpr int32_t FinalRewardRankWithoutTokens = 50;

    // Clears HasWonNormalLevelSinceLevelStart; at every level load.
    static void OnLevelStarted();
    // Sets HasWonNormalLevelSinceLevelStart; for a joined payload applies the cadence's normal win
    // and saves (a failure is logged and swallowed).
    static void OnNormalLevelWon();
    static bool IsNextLevelNightmare();
    // Starts a nightmare run when active and the cadence allows it: saves, pushes to the cloud and
    // gives the run's index; false with index 0 otherwise.
    static bool TryStartNightmare(int32_t& nightmareIndex);
    static bool TryGetInProgressNightmare(int32_t& nightmareIndex);
    // Outside a nightmare level, clears a run left in progress.
    static void RecoverInterruptedNightmare();
    static void FinishNightmare();
    static void OnRevived();
    static int32_t GetNextReviveCost();
    // 0 for a negative index, else index modulo the pool size.
    static int32_t GetLevelSlot(int32_t nightmareIndex);
    // None unless joined, the end flow not shown and active.
    static std::optional<std::vector<DizivUdedaruveHomeSlot>> GetHomeSlots(int32_t currentLevel, int32_t count);
    static bool IsHomeSlotsRevealed();
    static void MarkHomeSlotsRevealed();
    static bool NeedsHomeReveal();
    static bool NeedsFirstFlowReplay();
    static void MarkFirstFlowCompleted();
    static bool HasUnclaimedMilestone();
    static int32_t GetMilestoneAnimatedTokens();
    static std::vector<int32_t> GetClaimableMilestones();
    static std::vector<int32_t> ClaimReachedMilestones();
    static bool IsWaitingForEndFlow();
    // Judged by trusted time only: confirmed join, end flow not shown, online, enabled, and the
    // phase at trusted time Ended; false while a nightmare level is played.
    static bool CanRunEndFlow();
    // The final result's reward rank: (true, rank) or (false, 0).
    static void FetchFinalRank(std::function<void(bool, int32_t)> onDone);
    static void FetchDebugFinalRank(std::function<void(bool, int32_t)> onDone);
    // 50 without tokens; "r1", "r2", "r3" give 1, 2, 3; "r4_10" and "r11_50" clamp the rank into
    // their range; any other tier leaves the rank.
    static int32_t ResolveFinalRewardRank(int32_t finalRank, int32_t totalTokens, const std::string& rankTier);
    static int32_t GetFinalRewardRank(int32_t rank, int32_t tokens);
    static bool IsEndRankRewardClaimed();
    static std::vector<Reward> ClaimEndRankRewards(int32_t rewardRank);
    static void CompleteEndFlow();
};
