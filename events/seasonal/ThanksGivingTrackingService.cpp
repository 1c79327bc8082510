/*
 * Turns mission progress and popup activity into analytics sends, on top of a record that the
 * analytics layer owns. Stage reporting compares the payload's mission counters with the step and
 * last stage kept in that record, so a repeated sync sends only what is new. A popup visit runs
 * from open through its actions to close: opening clears the action sequence and may start a show
 * measurement, actions extend the sequence, and closing sends both. The measurement and the
 * sequence are static state shared by these calls.
 */
#include "events/seasonal/ThanksGivingTrackingService.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "analytics/Metricove.h"
#include "events/seasonal/ThanksGivingConfig.h"
#include "events/seasonal/ThanksGivingPayload.h"
#include "events/seasonal/ThanksGivingService.h"

using platform::DateTime;

namespace {

bool HasAnalytics() { return Metricove::Exists(); }

// Sends go through the record's own look-up, so the record is asked for again after each one
// rather than trusting a pointer taken before it.
FeatureData* Record() {
    if (!HasAnalytics()) return nullptr;
    return Metricove::Data().GetFeatureData(ThanksGivingTrackingService::Feature);
}

}  // namespace

void ThanksGivingTrackingService::TrackCycleStarted(FeatureData* featureData) {
    if (!featureData || !HasAnalytics()) return;
    featureData->IncreaseParticipationIndex();  // also forgets the stages of the last one
    featureData->ResetTimeTaken();
    featureData->ResetFeatureStepTracking();
    featureData->SetStage(1);
}

void ThanksGivingTrackingService::SyncStageProgress() {
    if (!HasAnalytics()) return;
    const ThanksGivingConfig* config = ThanksGivingService::Config();
    // A missing config counts as zero stages and leaves here, which also keeps the clamp below
    // from getting an upper bound under its lower one.
    const int32_t count = config ? config->StageCount() : 0;
    if (count < 1) return;
    const auto payload = ThanksGivingService::FindPayLoad();
    FeatureData* record = Record();
    if (!payload || !record) return;

    // The payload's stage may lie past the last one. With 5 stages and currentStage 5, index is 4
    // and stageNumber 5, so the last stage's remaining steps are still reported before the end
    // stage.
    const int32_t index = std::clamp(payload->currentStage, 0, count - 1);
    const int32_t stageNumber = index + 1;
    // Steps are numbered within one stage, so a change of stage restarts step tracking before any
    // step is compared below.
    if (record->Stage != stageNumber) {
        record->SetStage(stageNumber);
        record->ResetFeatureStepTracking();
        record->SetLastFeatureStepTime();
    }

    int32_t total = 0, completed = 0;
    CountStageMissions(config, payload.get(), index, total, completed);
    const std::string stageText = std::to_string(stageNumber);
    // Steps follow reached targets, not claims: each mission that reached its target once.
    for (int32_t step = record->Step + 1; step <= completed; ++step) {
        // With Step at 1 and three missions completed, this sends steps 2 and 3. The loop counts
        // on its own variable, so fetching the record again does not disturb it.
        Metricove::PushFeatureStep(Feature, stageText, step);
        if (!(record = Record())) return;
    }

    // A stage without missions would pass 0 >= 0, so at least one is required before it counts as
    // done.
    const bool stageDone = total >= 1 && completed >= total;
    if (stageDone) TryPushStage(record, stageNumber);
    // The end is reached either when the payload has moved past the last stage or when the last
    // stage's missions are all complete while the payload still stands on it. With 5 stages the
    // end stage is 6, and TryPushStage keeps it from being sent twice.
    if (payload->currentStage >= count || (stageDone && stageNumber >= count)) {
        if (!(record = Record())) return;
        TryPushStage(record, count + 1);  // the event's end stage
    }
}

std::string ThanksGivingTrackingService::StageRewardPlacement(int32_t stageIndex) {
    // Widened before adding, because the largest int32_t index plus one would overflow. Index 0
    // gives "thanksgiving_event_stage_1".
    return std::string(RewardPlacementPrefix) + "stage_" + std::to_string(static_cast<int64_t>(stageIndex) + 1);
}

void ThanksGivingTrackingService::TrackFeatureOpen() {
    // Cleared before the record is looked up, so actions of an earlier visit never carry over,
    // even when there is no record.
    actionSequence_.clear();
    FeatureData* record = Record();
    if (!record) return;
    record->SetPlacement(FeaturePlacement::home_screen);
    record->IncreaseOpenIndex();
    Metricove::PushFeatureOpen(Feature);
    // Only the home flow's opening measures a show; the button sets Click before it opens.
    if (!(record = Record())) return;
    if (record->OpenType == FeatureData::OpenTypeEnum::Auto) TrackFeatureShowStart(record);
}

void ThanksGivingTrackingService::TrackFeatureShowStart(FeatureData* featureData) {
    if (!featureData || !HasAnalytics()) return;
    // One show is measured at a time: a second opening while one is pending must not restart its
    // clock, and a record already marked as sent starts none.
    if (featureData->IsPushFeatureShow || isFeatureShowPending_) return;
    featureData->IncreaseShowIndex();
    featureData->SetTimeFirstOpenPopupIfNeeded();
    featureData->ResetFirstActionLock();
    // Written directly: the player's first action may still replace it.
    featureData->FirstAction = FeatureAction::close;
    // The index is copied so that the end of the show reports the number it started with.
    featureShowIndex_ = featureData->ShowIndex;
    featureShowStartedAt_ = DateTime::Now();
    isFeatureShowPending_ = true;
}

void ThanksGivingTrackingService::TrackProceed() {
    if (FeatureData* record = Record()) record->SetFirstAction(FeatureAction::proceed);
}

void ThanksGivingTrackingService::TrackAction(PopupAction action) {
    if (!Record()) return;
    TrackProceed();
    // The longer text is built in a copy, so an action that does not fit is dropped whole instead
    // of being cut. Single-digit actions take two characters each after the first: 50 of them make
    // 99, and the 51st would make 101 and is left out.
    std::string next = actionSequence_;
    if (!next.empty()) next += ',';
    next += std::to_string(static_cast<int32_t>(action));
    if (next.size() <= MaxActionSequenceLength) actionSequence_ = std::move(next);
}

void ThanksGivingTrackingService::TrackInspect() {
    FeatureData* record = Record();
    if (!record) return;
    record->SetFirstAction(FeatureAction::proceed);
    record->SetInspect();
}

void ThanksGivingTrackingService::TrackFeatureClose() {
    FeatureData* record = Record();
    if (!record) {
        actionSequence_.clear();
        return;
    }
    // Kept only when the player did nothing else first (the lock holds the first action).
    record->SetFirstAction(FeatureAction::close);
    // The show is ended first, so its event goes out ahead of the close event.
    TrackFeatureShowEnd(record);
    const std::string sequence = actionSequence_.empty() ? std::string(EmptyActionSequence) : actionSequence_;
    Metricove::PushFeatureClose(Feature, sequence);
    actionSequence_.clear();
}

void ThanksGivingTrackingService::TrackFeatureShowEnd(FeatureData* featureData) {
    // A popup opened by the button has no pending show, so its close passes through here without
    // sending one.
    if (!featureData || !HasAnalytics() || !isFeatureShowPending_) return;
    const int64_t seconds = ShowSeconds(featureShowStartedAt_, DateTime::Now());
    // Capped before narrowing: a span above 2147483647 seconds is reported as that maximum instead
    // of wrapping.
    const int32_t time = static_cast<int32_t>(std::min<int64_t>(seconds, std::numeric_limits<int32_t>::max()));
    // Marked before the send, which may touch the record the pointer points into.
    featureData->SetPushFeatureShow();
    isFeatureShowPending_ = false;
    Metricove::PushFeatureShow(Feature, FeatureShowOverride{featureShowIndex_, time});
}

void ThanksGivingTrackingService::CountStageMissions(const ThanksGivingConfig* config,
                                                     const ThanksGivingPayload* payload, int32_t stageIndex,
                                                     int32_t& total, int32_t& completed) {
    total = 0;
    completed = 0;
    if (!config) return;
    // Without a payload the missions are measured against a new player's counters, so total is
    // still filled in. GetStage below gets the original pointer, which may be null.
    const ThanksGivingPayload fresh = ThanksGivingPayload::CreateNew();
    const ThanksGivingPayload& counters = payload ? *payload : fresh;
    const auto stage = config->GetStage(payload, stageIndex);
    if (!stage) return;
    for (const auto& mission : stage->GameMission) {
        if (!mission) continue;
        ++total;
        // Progress beyond the target counts as well: 7 of 5 is complete.
        if (counters.GetMissionProgress(mission->missionType) >= mission->targetAmount) ++completed;
    }
}

void ThanksGivingTrackingService::TryPushStage(FeatureData* featureData, int32_t stageNumber) {
    if (!featureData || !HasAnalytics()) return;
    // LastStage only rises here. At 3, a call for 3 or less sends nothing, while a call for 5
    // sends 5 alone and not the skipped 4.
    if (featureData->LastStage >= stageNumber) return;
    // The record's Stage stays: only the highest stage reported moves.
    featureData->LastStage = stageNumber;
    Metricove::PushFeatureStage(Feature, std::to_string(stageNumber), std::nullopt);
}

void ThanksGivingTrackingService::ResetStageTrackingForDev(int32_t currentStage) {
    FeatureData* record = Record();
    if (!record) return;
    record->ResetFeatureStepTracking();
    // No stage has number 0, so the sync below sees a change and sets the stage anew.
    record->SetStage(0);
    // currentStage is zero-based, so its value equals the number of stages before it: 2 marks
    // stages 1 and 2 as reported and leaves stage 3 to be sent.
    record->LastStage = std::max(0, currentStage);
    Metricove::SaveData();
    SyncStageProgress();
}

int64_t ThanksGivingTrackingService::ShowSeconds(DateTime startedAt, DateTime now) {
    if (startedAt == DateTime::MinValue()) return 0;
    const double seconds = (now - startedAt).TotalSeconds();
    // A clock set back during the show gives a negative span, which counts as no time.
    if (!std::isfinite(seconds) || seconds < 0) return 0;
    // The default rounding mode takes halves to the even neighbour.
    const double rounded = std::nearbyint(seconds);
    // Converting a double outside the int64_t range is undefined. The limit itself becomes 2^63 as
    // a double, so >= is needed to catch that value too.
    if (rounded >= static_cast<double>(std::numeric_limits<int64_t>::max())) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(rounded);
}

void ThanksGivingTrackingService::ResetRunState() {
    isFeatureShowPending_ = false;
    featureShowIndex_ = 0;
    featureShowStartedAt_ = {};
    actionSequence_.clear();
}
