#pragma once
// The Nightmare event's analytics through the game's analytics layer: the nightmare levels' own
// level events, the one-time feature show, tokens earned and milestone progress, the
// leaderboard's open, inspect and close, and rank changes; plus the reward placements the end
// flow grants with. Each stage is reported once per event: the counters live in the payload.
// Every report runs through Run: nothing happens without the analytics layer, and a failure is
// logged ("[DizivUdedaruveTracking] <action> failed: <what>") and never reaches the game.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbTypes.h"
#include "platform/time/DateTime.h"

class DizivUdedaruveTrackingService {
  public:
    static constexpr FeatureType EventFeature = FeatureType::nightmare_event;
    static constexpr FeatureType LeaderboardFeature = FeatureType::leaderboard_nightmare;
    static constexpr const char* TokenResourceName = "token_nightmare";
    static constexpr const char* TokenPlacement = "level_win";
    static constexpr const char* MilestoneRewardPlacement = "nightmare_milestone_reward";
    static constexpr const char* RankingRewardPlacement = "nightmare_ranking_reward";
    static constexpr const char* RewardReason = "liveops_free";
    static constexpr const char* LogPrefix = "[DizivUdedaruveTracking]";
    static constexpr const char* LeaderboardActionSequence = "null";

    // One milestone-stage or step report.
    struct ProgressEvent {
        bool IsStage = false;
        int32_t Stage = 0;
        int32_t Step = 0;
        bool operator==(const ProgressEvent&) const = default;
    };

    static void TrackLevelStart();
    static void TrackLevelProgress(int32_t totalPieces, int32_t piecesLeft);
    static void TrackLevelExit(int32_t totalPieces, int32_t piecesLeft);
    static void TrackLevelEnd(int32_t totalPieces, int32_t piecesLeft, ResultType result, LoseType loseType);
    // "feature_show" of the event, once per leaderboard event (retried while its record is missing).
    static void TrackStartPopupShown();
    // An accepted won attempt raised confirmedTokens (the payload holds the new total): the token
    // earn, then the step and stage reports. The caller saves.
    static void OnTokensConfirmed(DizivUdedaruvePayload* payload, int32_t tokensAwarded, int32_t tokensBefore);
    static void TrackLeaderboardOpened();
    static void TrackLeaderboardInspect();
    static void TrackLeaderboardClosed(bool proceeded);
    // A stage report of the leaderboard once per new rank with tokens above 0 (saves).
    static void TrackRank(const std::vector<DizivUdedaruveLeaderboardEntry>* entries);
    static void MarkNextLeaderboardOpenByClick() { nextOpenIsClick_ = true; }
    static void ClearNextLeaderboardOpenByClick() { nextOpenIsClick_ = false; }

    // For "current_liveops": the payload exists, the join is confirmed, the finish popup has not
    // been shown and the event is active. False when that cannot be answered (logged).
    static bool IsCurrentLiveOps();

    static std::string GetMilestoneRewardPlacement(int32_t milestoneNumber, int32_t tokens);
    static std::string GetRankingRewardPlacement(int32_t rank, int32_t tokens);
    // 1-based position of the threshold; 0 when absent.
    static int32_t GetMilestoneIndex(int32_t threshold);
    static NightmareLevelInfo BuildLevelInfo(int32_t runIndex);
    static int32_t GetTrackingLevel(int32_t runIndex);
    static int32_t GetTrackingLoopBy(int32_t runIndex, int32_t poolSize);
    static NightmareLevelInfo CurrentLevelInfo();
    // Thresholds from the first that the total reaches, stopping at the first above it.
    static int32_t CountReachedMilestones(const std::vector<int32_t>& thresholds, int32_t tokens);
    static bool ShouldTrackRank(const DizivUdedaruveLeaderboardEntry& entry, int32_t trackedRank);
    // The step and stage reports of awarded amounts from the old total, advancing the payload's
    // tracking counters.
    static std::vector<ProgressEvent> BuildProgressEvents(DizivUdedaruvePayload* payload,
                                                          const std::vector<int32_t>& awarded, int32_t oldTotal,
                                                          int32_t newTotal, const std::vector<int32_t>& thresholds);
    // Every started hour counts; 0 when the span is not positive.
    static int32_t HoursCeil(platform::DateTime from, platform::DateTime to);
    // Trusted time when known, else the event clock.
    static platform::DateTime TrackingNowUtc();
    static platform::DateTime GetJoinStartUtc(const DizivUdedaruvePayload* payload);
    static void Log(const std::string& message);
    // The guard of every report.
    static void Run(const char* action, const std::function<void()>& body);

    // Forgets the open and click flags (tests).
    static void ResetForTests() {
        nextOpenIsClick_ = false;
        leaderboardOpen_ = false;
    }

  private:
    static inline bool nextOpenIsClick_ = false;
    static inline bool leaderboardOpen_ = false;
};
