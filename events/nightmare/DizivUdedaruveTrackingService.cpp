/*
 * Turns moments of the event into analytics reports: level events, the feature show, tokens with
 * their steps and stages, and the leaderboard's use and ranks. The Track methods do their work
 * inside Run, which drops it without the analytics layer and keeps failures from the caller. What
 * has been reported is remembered in the payload's tracked fields, so those must be saved to
 * prevent repeats, while two static flags carry the leaderboard's state from opening to closing.
 * Token progress is first worked out by BuildProgressEvents, which advances the counters, and then
 * sent report by report.
 */
#include "events/nightmare/DizivUdedaruveTrackingService.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "analytics/MetricoveParam.h"
#include "events/nightmare/DizivUdedaruveRewards.h"
#include "events/nightmare/DizivUdedaruveTimeProvider.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "platform/engine/Debug.h"
#include "remote_config/SDKManager.h"

namespace {

using Tracking = DizivUdedaruveTrackingService;

// The feature's analytics record; null without the analytics layer.
FeatureData* FeatureRecord(FeatureType type) {
    return Metricove::Exists() ? Metricove::Data().GetFeatureData(type) : nullptr;
}

// A milestone stage of the event, timed from the join.
void PushStage(int32_t stage, const DizivUdedaruvePayload* payload) {
    FeatureStageOverride values;
    values.TimeTakenOverride = Tracking::HoursCeil(Tracking::GetJoinStartUtc(payload), Tracking::TrackingNowUtc());
    Metricove::PushFeatureStage(Tracking::EventFeature, std::to_string(stage), values);
}

// A step within a stage, timed from the last step (else the join); the step's moment is kept for
// the next one.
void PushStep(int32_t stage, int32_t step, DizivUdedaruvePayload* payload) {
    // Read once and used both as the end of this span and as the stored start of the next, so
    // consecutive steps measure adjoining spans.
    const platform::DateTime now = Tracking::TrackingNowUtc();
    const platform::DateTime last = payload->trackedLastStepUtcUnix >= 1
                                        ? platform::DateTime::FromUnixTimeSeconds(payload->trackedLastStepUtcUnix)
                                        : Tracking::GetJoinStartUtc(payload);
    // A missing record does not hold the step back: it is sent with participation_index 1.
    const FeatureData* record = FeatureRecord(Tracking::EventFeature);
    MetricoveParam param = MetricoveParam::Create();
    param.AddParam("name", Metricove::FeatureName(Tracking::EventFeature))
        .AddParam("participation_index", record ? record->ParticipationIndex : 1)
        .AddParam("stage", std::to_string(stage))
        .AddParam("step", std::to_string(step))
        .AddParam("time_taken", Tracking::HoursCeil(last, now));
    SDKManager::AddTrackingEvent("feature_step", param.Parameters());
    // Changes only the payload in memory; OnTokensConfirmed leaves the saving to its caller.
    payload->trackedLastStepUtcUnix = now.ToUnixTimeSeconds();
}

// Stage reports from the last one reported up to n; each stage once per event.
void AddReachedStages(DizivUdedaruvePayload& payload, int32_t n,
                      std::vector<DizivUdedaruveTrackingService::ProgressEvent>& out) {
    // With trackedMilestoneStage at 1 and n at 3, stages 2 and 3 are added. An n at or below the
    // tracked stage adds nothing.
    for (int32_t stage = payload.trackedMilestoneStage + 1; stage <= n; ++stage) out.push_back({true, stage, 0});
    // The maximum keeps the counter from moving back, so a total that drops and rises again does
    // not report a stage twice.
    payload.trackedMilestoneStage = std::max(payload.trackedMilestoneStage, n);
}

}  // namespace

void DizivUdedaruveTrackingService::Run(const char* action, const std::function<void()>& body) {
    // The body is skipped as a whole, so payload changes made inside it do not happen either
    // without the analytics layer. The body runs before Run returns, which is why callers may
    // capture their arguments by reference.
    if (!Metricove::Exists()) return;
    // Analytics never stops the game: whatever goes wrong in a report is logged and dropped.
    try {
        body();
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string(LogPrefix) + " " + action + " failed: " + e.what());
    } catch (...) {
        platform::Debug::LogError(std::string(LogPrefix) + " " + action + " failed: unknown error");
    }
}

void DizivUdedaruveTrackingService::Log(const std::string& message) {
    platform::Debug::Log(std::string(LogPrefix) + " " + message);
}

void DizivUdedaruveTrackingService::TrackLevelStart() {
    // CurrentLevelInfo is called inside the body, so a failing payload lookup is also caught by
    // Run.
    Run("level_start", [] { Metricove::PushEventNightmareLevelStart(CurrentLevelInfo()); });
}

void DizivUdedaruveTrackingService::TrackLevelProgress(int32_t totalPieces, int32_t piecesLeft) {
    Run("level_progress",
        [&] { Metricove::PushEventNightmareLevelProgress(CurrentLevelInfo(), totalPieces, piecesLeft); });
}

void DizivUdedaruveTrackingService::TrackLevelExit(int32_t totalPieces, int32_t piecesLeft) {
    Run("level_exit", [&] { Metricove::PushEventNightmareLevelExit(CurrentLevelInfo(), totalPieces, piecesLeft); });
}

void DizivUdedaruveTrackingService::TrackLevelEnd(int32_t totalPieces, int32_t piecesLeft, ResultType result,
                                                  LoseType loseType) {
    Run("level_end", [&] {
        Metricove::PushEventNightmareLevelEnd(CurrentLevelInfo(), totalPieces, piecesLeft, result, loseType);
    });
}

void DizivUdedaruveTrackingService::TrackStartPopupShown() {
    Run("feature_show", [] {
        const std::shared_ptr<DizivUdedaruvePayload> payload = DizivUdedaruveService::FindPayload();
        // trackedFeatureShow lives in the payload, so the show stays a one-time report across
        // restarts once the payload is saved.
        if (!payload || !payload->joined || payload->trackedFeatureShow) return;
        // Without its record the show is not marked sent, so a later showing tries again.
        FeatureData* record = FeatureRecord(EventFeature);
        if (!record) return;
        record->IncreaseShowIndex();
        record->SetPushFeatureShow();
        payload->trackedFeatureShow = true;
        // Saved before the event is sent: if sending fails, the show is lost and not sent a second
        // time.
        DizivUdedaruveService::SavePayload(payload);
        MetricoveParam param = MetricoveParam::Create();
        param.AddParam("name", Metricove::FeatureName(EventFeature))
            .AddParam("first_action", "null")
            .AddParam("show_index", record->ShowIndex)
            .AddParam("open_type", "auto")
            .AddParam("time", 0);
        SDKManager::AddTrackingEvent("feature_show", param.Parameters());
    });
}

void DizivUdedaruveTrackingService::OnTokensConfirmed(DizivUdedaruvePayload* payload, int32_t tokensAwarded,
                                                      int32_t tokensBefore) {
    Run("tokens_confirmed", [&] {
        // An award of 0 or less sends neither the token earn nor any progress, and leaves the
        // counters alone.
        if (!payload || tokensAwarded <= 0) return;
        Metricove::PushEventResourceEarn(ResourceType::item, TokenResourceName, tokensAwarded, RewardReason,
                                         TokenPlacement);
        // The counters for the whole list are advanced here, before the first report goes out. If
        // a push below throws, the remaining reports are dropped but will not be sent again later.
        // confirmedTokens must already hold the new total at this point.
        const std::vector<ProgressEvent> reports =
            BuildProgressEvents(payload, {tokensAwarded}, tokensBefore, payload->confirmedTokens,
                                DizivUdedaruveRewards::MilestoneThresholds());
        for (const ProgressEvent& report : reports) {
            if (report.IsStage)
                PushStage(report.Stage, payload);
            else
                PushStep(report.Stage, report.Step, payload);
        }
    });
}

void DizivUdedaruveTrackingService::TrackLeaderboardOpened() {
    // Read and cleared outside Run, so a click mark applies to this one opening even when the
    // report itself is skipped or fails. Otherwise it could label a later automatic opening as a
    // click.
    const bool byClick = nextOpenIsClick_;
    nextOpenIsClick_ = false;
    Run("feature_open", [byClick] {
        FeatureData* record = FeatureRecord(LeaderboardFeature);
        if (!record) return;
        record->SetOpenType(byClick ? FeatureData::OpenTypeEnum::Click : FeatureData::OpenTypeEnum::Auto);
        record->SetPlacement(FeaturePlacement::home_screen);
        // Only an opening by click raises the open index; an automatic one resets the inspect
        // state and starts the popup instead.
        if (byClick) {
            record->IncreaseOpenIndex();
        } else {
            record->ResetInspect();
            record->SetStartOpenPopup();
        }
        // Close is the default answer, not an action taken: the lock stays open for the first one.
        record->ResetFirstActionLock();
        record->FirstAction = FeatureAction::close;
        // Set only once a record is found. Inspect and close check it, so they stay silent for an
        // opening that was not recorded.
        leaderboardOpen_ = true;
        Metricove::PushFeatureOpen(LeaderboardFeature);
    });
}

void DizivUdedaruveTrackingService::TrackLeaderboardInspect() {
    Run("inspect", [] {
        if (!leaderboardOpen_) return;
        if (FeatureData* record = FeatureRecord(LeaderboardFeature)) {
            record->SetInspect();
            // Inspecting counts as proceeding, which replaces the default close set at the opening
            // if no action came earlier.
            record->SetFirstAction(FeatureAction::proceed);
        }
    });
}

void DizivUdedaruveTrackingService::TrackLeaderboardClosed(bool proceeded) {
    Run("feature_close", [proceeded] {
        if (!leaderboardOpen_) return;
        // Cleared before the record is fetched, so one opening yields at most one close report,
        // and a second close call stops at the check above.
        leaderboardOpen_ = false;
        FeatureData* record = FeatureRecord(LeaderboardFeature);
        if (!record) return;
        if (proceeded) record->SetFirstAction(FeatureAction::proceed);
        Metricove::PushFeatureClose(LeaderboardFeature, LeaderboardActionSequence);
    });
}

void DizivUdedaruveTrackingService::TrackRank(const std::vector<DizivUdedaruveLeaderboardEntry>* entries) {
    Run("rank_stage", [entries] {
        const std::shared_ptr<DizivUdedaruvePayload> payload = DizivUdedaruveService::FindPayload();
        if (!payload || !payload->joined || !payload->joinConfirmed || !entries) return;
        const DizivUdedaruveLeaderboardEntry player = DizivUdedaruveLeaderboardView::FindPlayer(*entries);
        if (!ShouldTrackRank(player, payload->trackedRank)) return;
        // The new rank is stored before the push, so a failed push is not retried for the same
        // rank.
        payload->trackedRank = player.Rank;
        DizivUdedaruveService::SavePayload(payload);
        FeatureStageOverride values;
        values.TimeTakenOverride = HoursCeil(GetJoinStartUtc(payload.get()), TrackingNowUtc());
        Metricove::PushFeatureStage(LeaderboardFeature, std::to_string(player.Rank), values);
    });
}

// Has its own guard because Run returns nothing and skips its body without the analytics layer,
// whereas this question needs an answer in that case too.
bool DizivUdedaruveTrackingService::IsCurrentLiveOps() {
    try {
        const auto payload = DizivUdedaruveService::FindPayload();
        return payload && payload->joined && payload->joinConfirmed && !payload->finishedPopupShown &&
               DizivUdedaruveService::IsActive();
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[DizivUdedaruve] current_liveops: ") + e.what());
        return false;
    }
}

std::string DizivUdedaruveTrackingService::GetMilestoneRewardPlacement(int32_t milestoneNumber, int32_t tokens) {
    // Milestone 2 at 300 tokens gives "nightmare_milestone_reward_2_300".
    return std::string(MilestoneRewardPlacement) + "_" + std::to_string(milestoneNumber) + "_" +
           std::to_string(tokens);
}

std::string DizivUdedaruveTrackingService::GetRankingRewardPlacement(int32_t rank, int32_t tokens) {
    return std::string(RankingRewardPlacement) + "_" + std::to_string(rank) + "_" + std::to_string(tokens);
}

int32_t DizivUdedaruveTrackingService::GetMilestoneIndex(int32_t threshold) {
    const std::vector<int32_t> thresholds = DizivUdedaruveRewards::MilestoneThresholds();
    const auto it = std::find(thresholds.begin(), thresholds.end(), threshold);
    // Only an exact threshold is found: with thresholds 10, 30 and 60, the value 30 gives 2 and
    // the value 35 gives 0.
    return it == thresholds.end() ? 0 : static_cast<int32_t>(it - thresholds.begin()) + 1;
}

NightmareLevelInfo DizivUdedaruveTrackingService::BuildLevelInfo(int32_t runIndex) {
    // The level number keeps growing with the run index, while the second value tells which
    // template of the pool is being repeated.
    return {GetTrackingLevel(runIndex), GetTrackingLoopBy(runIndex, DizivUdedaruveService::NightmareLevelPoolSize)};
}

// Run indexes start at 0 and levels at 1, so index 0 gives level 1. A negative index is treated as
// 0.
int32_t DizivUdedaruveTrackingService::GetTrackingLevel(int32_t runIndex) { return std::max(0, runIndex) + 1; }

int32_t DizivUdedaruveTrackingService::GetTrackingLoopBy(int32_t runIndex, int32_t poolSize) {
    // Past the pool the templates are played again: the 1-based template number.
    if (poolSize < 1 || runIndex < poolSize) return 0;
    // With a pool of 10, index 9 gives 0 because it is still the first pass, index 10 gives 1 and
    // index 25 gives 6. The check above also keeps a pool size of 0 away from the modulo.
    return runIndex % poolSize + 1;
}

NightmareLevelInfo DizivUdedaruveTrackingService::CurrentLevelInfo() {
    const std::shared_ptr<DizivUdedaruvePayload> payload = DizivUdedaruveService::FindPayload();
    // Without a payload the report falls back to index 0, which is level 1.
    return BuildLevelInfo(payload ? payload->inProgressNightmareIndex : 0);
}

int32_t DizivUdedaruveTrackingService::CountReachedMilestones(const std::vector<int32_t>& thresholds,
                                                              int32_t tokens) {
    int32_t reached = 0;
    for (int32_t threshold : thresholds) {
        // Stopping here relies on thresholds in ascending order. A total equal to a threshold
        // reaches it: with 10, 30 and 60, a total of 30 gives 2.
        if (threshold > tokens) break;
        ++reached;
    }
    return reached;
}

bool DizivUdedaruveTrackingService::ShouldTrackRank(const DizivUdedaruveLeaderboardEntry& entry,
                                                    int32_t trackedRank) {
    // Only the last tracked rank is compared, so moving from 5 to 3 and back to 5 gives three
    // reports. Rank 0 and players without tokens give none.
    return entry.IsPlayer && entry.Rank > 0 && entry.Tokens > 0 && entry.Rank != trackedRank;
}

// Each positive amount gives one step in the stage it was earned towards, followed by the stages
// it completes. With thresholds 10 and 30, fresh counters and a single award of 30 raising 5 to
// 35, the list is step 1 of stage 1, then stage 1, then stage 2. The next award is step 1 of stage
// 3, although there are only two thresholds.
std::vector<DizivUdedaruveTrackingService::ProgressEvent> DizivUdedaruveTrackingService::BuildProgressEvents(
    DizivUdedaruvePayload* payload, const std::vector<int32_t>& awarded, int32_t oldTotal, int32_t newTotal,
    const std::vector<int32_t>& thresholds) {
    std::vector<ProgressEvent> reports;
    if (!payload || thresholds.empty()) return reports;
    const int32_t reachedAfter = CountReachedMilestones(thresholds, newTotal);
    // Kept in 64 bits so that adding amounts cannot overflow; reachedBy clamps the sum before it
    // is narrowed.
    int64_t running = oldTotal;
    const auto reachedBy = [&](int64_t total) {
        return CountReachedMilestones(thresholds, static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX)));
    };
    for (int32_t amount : awarded) {
        if (amount < 1) continue;
        // Taken before the amount is added, so an award that crosses a threshold still counts as a
        // step of the stage it started in.
        const int32_t stage = reachedBy(running) + 1;
        int32_t step = 1;
        if (payload->trackedStepStage == stage)
            step = payload->trackedStepCount + 1;
        else
            payload->trackedStepStage = stage;
        // Two awards within the same stage become steps 1 and 2, even across separate calls,
        // because stage and count are kept in the payload.
        payload->trackedStepCount = step;
        reports.push_back({false, stage, step});
        running += amount;
        // The cap at reachedAfter matters when the amounts add up to more than newTotal: no stage
        // is reported that the new total has not reached.
        AddReachedStages(*payload, std::min(reachedBy(running), reachedAfter), reports);
    }
    // Catches stages the loop did not reach, as when the total rose by more than the listed
    // amounts or no amount was positive.
    AddReachedStages(*payload, reachedAfter, reports);
    return reports;
}

int32_t DizivUdedaruveTrackingService::HoursCeil(platform::DateTime from, platform::DateTime to) {
    const int64_t ticks = (to - from).Ticks();
    if (ticks <= 0) return 0;
    // Adding one tick less than an hour rounds up: 61 minutes give 2, exactly 60 minutes give 1
    // and a single tick gives 1.
    const int64_t hours = (ticks + platform::TimeSpan::TicksPerHour - 1) / platform::TimeSpan::TicksPerHour;
    return static_cast<int32_t>(std::min<int64_t>(hours, INT32_MAX));
}

platform::DateTime DizivUdedaruveTrackingService::TrackingNowUtc() {
    platform::DateTime trusted;
    // Asked directly, so trusted time is used here even when the developer switch that governs
    // NowUtc is off.
    if (DizivUdedaruveTimeProvider::TryGetTrustedUtc(trusted)) return trusted;
    return DizivUdedaruveService::NowUtc();
}

platform::DateTime DizivUdedaruveTrackingService::GetJoinStartUtc(const DizivUdedaruvePayload* payload) {
    // A joinUtcUnix of 0 or less counts as not recorded, and the start of the event window is used
    // instead. If that is unknown as well, the present moment serves as the start, so the measured
    // span does not reach back to an unset date.
    if (payload && payload->joinUtcUnix > 0) return platform::DateTime::FromUnixTimeSeconds(payload->joinUtcUnix);
    platform::DateTime start, end;
    if (DizivUdedaruveService::TryGetWindowUtc(start, end)) return start;
    return TrackingNowUtc();
}
