#pragma once
// The Nightmare leaderboard event as the rest of the game asks it: its remote configuration, its
// saved payload, its clock and window, and the cloud push of its progress.
//
// The read side is built: configuration, payload, phase, window, clocks, home-icon state and
// display values. Joining, the exchange with the leaderboard service and the run of a nightmare
// level come with the leaderboard client: until then nobody joins, so the cadence never puts a
// nightmare next and no attempt starts (tests answer the Play road through OverrideCadenceForTests).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/nightmare/DizivUdedaruveConfig.h"
#include "events/nightmare/DizivUdedaruvePhase.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbTypes.h"
#include "platform/bus/Event.h"
#include "platform/json/Record.h"
#include "platform/time/DateTime.h"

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

    // A server state arrived: its window and clock drive the event for the rest of the run
    // (DizivUdedaruveServerClock); raises ServerStateRefreshed. What the state says of the join,
    // the group and the total is taken with the leaderboard client.
    static void ApplyServerState(const DizivUdedaruveLbState& state);
    // Forgets the server state (tests; the next run starts without one anyway).
    static void ForgetServerState();

    static inline platform::Event<> ServerStateRefreshed;
    static inline platform::Event<> HomeIconStateChanged;
    static inline platform::Event<> TokensPushed;

    // Starts a background cloud sync (SaveTrigger) of the event's progress, inside a guard that
    // logs any error. Nothing while the cloud sync service is absent.
    static void PushProgressToCloud();

    // Whether the Play button starts a nightmare. False until a run can start (the run comes with
    // joining); a test override answers the whole question instead.
    static bool IsNextLevelNightmare();
    // Clears a saved attempt-in-progress mark when no nightmare level runs. No attempt can be
    // saved before joining exists, so there is nothing to clear.
    static void RecoverInterruptedNightmare() {}
    // Starts an attempt when the event is active and its cadence starts one, giving the
    // attempt's index. Refused until joining exists.
    static bool TryStartNightmare(int32_t& nightmareIndex) {
        nightmareIndex = cadenceOverride_ ? cadenceOverride_->startIndex : 0;
        return cadenceOverride_ && cadenceOverride_->startAccepted;
    }
    // Tests run the Play road as it works once the event runs: whether a nightmare is next and
    // how a start is answered. Cleared with nullopt.
    struct CadenceOverride {
        bool nextIsNightmare = false;
        bool startAccepted = false;
        int32_t startIndex = 0;
    };
    static void OverrideCadenceForTests(std::optional<CadenceOverride> cadence) { cadenceOverride_ = cadence; }

    // Clears the event's normal-win flag at each level load.
    static void OnLevelStarted() { normalWinFlag_ = false; }
    // The index of the Nightmare level in progress. No attempt can be in progress before joining
    // exists: false.
    static bool TryGetInProgressNightmare(int32_t& nightmareIndex) {
        nightmareIndex = 0;
        return false;
    }
    // Flags a normal win; advancing the cadence for a joined player comes with joining (nobody can
    // join yet, so there is nothing to advance or save).
    static void OnNormalLevelWon() { normalWinFlag_ = true; }
    static bool NormalWinFlag() { return normalWinFlag_; }

  private:
    static inline bool normalWinFlag_ = false;
    static inline std::optional<CadenceOverride> cadenceOverride_;
};
