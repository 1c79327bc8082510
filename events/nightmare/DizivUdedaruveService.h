#pragma once
// The Nightmare leaderboard event as the rest of the game asks it: its remote configuration, its
// saved payload, its clock and window, and the cloud push of its progress.
//
// Least form: the clock, the window and activity are built (the lifecycle schedule, with a
// built-in lifecycle while the remote text is empty), and a server state can be applied to them;
// the leaderboard client that fetches that state, joining, the cadence of nightmare levels and the
// event's screens come with the event. Until then nobody joins and the cadence never puts a
// nightmare next, so no attempt starts and there is no interrupted attempt to settle. The
// configuration is read for real, so the revive price of a nightmare level follows the remote list.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "events/nightmare/DizivUdedaruveConfig.h"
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
    static constexpr const char* LbEventId = "xxipmkmf_gvgz_d_ljrjuljdt_ygf_79310282";
    static constexpr const char* BlockEventPrefsKey = "dev_diziv_udedaruve_block_event";
    static constexpr const char* LbEventIdPrefsKey = "dev_diziv_udedaruve_lb_event_id";

    // The configuration parsed from the remote text "diziv_udedaruve_config". Parsed again only
    // when that text differs from the one last parsed (two missing texts are equal), so a fetch
    // takes effect at the next call and nothing else re-parses. Never fails. The reference stays
    // valid for the run; writing through it (tests do) holds until the remote text changes.
    static DizivUdedaruveConfig& GetConfig();
    // Forgets the parsed configuration, so the next GetConfig parses afresh.
    static void ForgetConfig();

    // The developer override of the leaderboard event id when set, else the built-in id.
    static std::string CurrentLbEventId();
    // The stored payload of the current leaderboard event, or none (nothing stored, or a payload
    // of another leaderboard event). Stored text that cannot be read throws
    // platform::ArgumentException; the stored text is left as it is.
    static std::optional<DizivUdedaruvePayload> FindPayload();
    // The developer block switch is off and the configuration's "enable" is on.
    static bool IsEnabled();
    // Enabled and NowUtc inside the window of TryGetWindowUtc (start included, end excluded).
    static bool IsActive();

    static constexpr const char* LifecycleRemoteKey = "diziv_udedaruve_lifecycle";
    static constexpr const char* BuiltInLifecycle =
        R"({"events":[{"realStartTime":"2026-11-06 00:00:00","realDuration":{"days":7,"hours":0,"minutes":0,"seconds":0}}]})";
    // Developer switch (device store int 1): without a server state, NowUtc prefers trusted time.
    static constexpr const char* PreferTrustedTimePrefsKey = "dev_diziv_udedaruve_prefer_trusted_time";

    // The event's current UTC: the server's time at its last state plus the real time (the tick
    // clock, which the player cannot set) elapsed since, when a state arrived in this run; else
    // the device's UTC (trusted UTC instead when the developer switch is on and it is known).
    static platform::DateTime NowUtc();
    // Trusted UTC from the trusted-time provider. False while none is known, and then a request
    // is started when a provider runs.
    static bool TryGetServerUtc(platform::DateTime& utc);
    // The server's window when a state carried one, else the lifecycle's first event.
    static bool TryGetWindowUtc(platform::DateTime& startUtc, platform::DateTime& endUtc);
    // The remote lifecycle text, or the built-in one while that text is empty.
    static std::string GetLifecycleJson();

    // A server state arrived: its time (and its window, when it carries one) drive the clock and
    // the window for the rest of the run. Raises ServerStateRefreshed. The leaderboard client that
    // calls this comes with the event.
    struct ServerWindow {
        platform::DateTime startUtc;
        platform::DateTime endUtc;
    };
    static void ApplyServerState(platform::DateTime serverNowUtc, std::optional<ServerWindow> window = std::nullopt);
    // Forgets the server state (tests; the next run starts without one anyway).
    static void ForgetServerState();
    // Raised after a server state refresh.
    static inline platform::Event<> ServerStateRefreshed;

    // Starts a background cloud sync (SaveTrigger) of the event's progress, inside a guard that
    // logs any error. Nothing while the cloud sync service is absent.
    static void PushProgressToCloud();

    // Joined, final popup not shown, the cadence puts a nightmare next and the event is active.
    // The cadence is not built yet and never puts a nightmare next; a test override answers the
    // whole question instead.
    static bool IsNextLevelNightmare();
    // Clears a saved attempt-in-progress mark when no nightmare level runs. No attempt can be
    // saved before the event exists, so there is nothing to clear.
    static void RecoverInterruptedNightmare() {}
    // Starts an attempt when the event is active and its cadence starts one, giving the
    // attempt's index. Refused while the event does not run.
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
    // The index of the Nightmare level in progress. No attempt can be in progress before the
    // event exists: false.
    static bool TryGetInProgressNightmare(int32_t& nightmareIndex) {
        nightmareIndex = 0;
        return false;
    }
    // Flags a normal win; advancing the event's cadence for a joined player comes with the event
    // (nobody can join yet, so there is nothing to advance or save).
    static void OnNormalLevelWon() { normalWinFlag_ = true; }
    static bool NormalWinFlag() { return normalWinFlag_; }

  private:
    static inline bool normalWinFlag_ = false;
    static inline std::optional<CadenceOverride> cadenceOverride_;
};
