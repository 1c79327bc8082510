/*
 * Turns what happens in the chest drop into calls on the feature's analytics record, which each
 * operation fetches anew. Resets and participation only change the record, while steps, stages,
 * shows, opens and closes are also pushed through Metricove. The stage values take a longer way:
 * they are captured when a session starts, kept in the payload and handed back when the stage is
 * reported, so a chest opened the next day still carries the hour at which it was won.
 */
#include "events/cards/chest_drop/ChestDropTrackingService.h"

#include <cmath>

#include "analytics/Metricove.h"
#include "events/cards/chest_drop/ChestDropService.h"

using platform::DateTime;

FeatureData* ChestDropTrackingService::Feature() {
    if (!Metricove::Exists()) return nullptr;
    return Metricove::Data().GetFeatureData(FeatureType);
}

void ChestDropTrackingService::TrackDailyReset() {
    if (FeatureData* feature = Feature()) feature->ResetTimeTaken();
}

void ChestDropTrackingService::TrackParticipation(bool isFirstParticipation) {
    FeatureData* feature = Feature();
    if (!feature) return;
    // The first join sets the index to 1 instead of raising it, so a value already in the record
    // does not matter.
    if (isFirstParticipation)
        feature->ParticipationIndex = 1;
    else
        feature->IncreaseParticipationIndex();
    feature->SetTimeFirstOpenPopupIfNeeded(DateTime::Now());
    feature->ResetFeatureStepTracking();
    // A later day's steps are timed from that day's start.
    feature->SetLastFeatureStepTime(isFirstParticipation ? DateTime::Now()
                                                         : DateTime::UtcNow().Date().ToLocalTime());
}

void ChestDropTrackingService::TrackFeatureStep(int32_t tierIndex, int32_t winStreak) {
    if (!Feature()) return;
    // Tiers count from 0 in the payload but from 1 in the events, so tier 0 is sent as "1".
    Metricove::PushFeatureStep(FeatureType, std::to_string(tierIndex + 1), winStreak);
}

void ChestDropTrackingService::TrackFeatureShow() {
    FeatureData* feature = Feature();
    if (!feature || feature->IsPushFeatureShow) return;
    feature->SetOpenType(FeatureData::OpenTypeEnum::Auto);
    feature->IncreaseShowIndex();
    feature->SetPushFeatureShow();
    Metricove::PushFeatureShow(FeatureType);
}

void ChestDropTrackingService::TrackFeatureOpen(bool isAutoOpen) {
    FeatureData* feature = Feature();
    if (!feature) return;
    feature->SetPlacement(FeaturePlacement::home_screen);
    feature->SetOpenType(isAutoOpen ? FeatureData::OpenTypeEnum::Auto : FeatureData::OpenTypeEnum::Click);
    feature->IncreaseOpenIndex();
    Metricove::PushFeatureOpen(FeatureType);
}

void ChestDropTrackingService::TrackFeatureClose() {
    FeatureData* feature = Feature();
    // No close is sent while the record counts no open.
    if (!feature || feature->OpenIndex <= 0) return;
    Metricove::PushFeatureClose(FeatureType);
}

int32_t ChestDropTrackingService::GetHoursSinceDailyReset(DateTime nowUtc,
                                                          std::optional<DateTime> firstParticipationTimeUtc) {
    DateTime base = nowUtc.Date();
    // At 14:30 UTC the base is midnight and the result is 15. For a player who first joined at
    // 12:10 that day, 2 hours 20 minutes have passed and the result is 3.
    if (firstParticipationTimeUtc && firstParticipationTimeUtc->Date() == base) base = *firstParticipationTimeUtc;
    const double hours = (nowUtc - base).TotalHours();
    // A first participation later than nowUtc, possible when the clock was set back within the
    // day, gives a negative span and counts as 0.
    if (hours <= 0) return 0;
    return static_cast<int32_t>(std::ceil(hours));
}

std::optional<DateTime> ChestDropTrackingService::ParseFirstParticipationTimeUtc(const std::string& raw) {
    if (raw.empty()) return std::nullopt;
    DateTime value;
    if (!DateTime::TryParse(raw, value,
                            platform::DateTimeStyles::AssumeUniversal | platform::DateTimeStyles::AdjustToUniversal))
        return std::nullopt;
    return value;
}

void ChestDropTrackingService::CaptureStageParams(int32_t& timeTaken, int32_t& participationIndex) {
    // The caller passes payload fields that may still hold an earlier session's values; setting
    // both first keeps those from surviving the early return.
    timeTaken = -1;
    participationIndex = -1;
    FeatureData* feature = Feature();
    if (!feature) return;
    timeTaken = GetHoursSinceDailyReset(
        DateTime::UtcNow(), ParseFirstParticipationTimeUtc(ChestDropService::GetPayload()->firstParticipationTimeUtc));
    participationIndex = feature->ParticipationIndex;
}

void ChestDropTrackingService::TrackFeatureStage(int32_t tierIndex, int32_t timeTaken, int32_t participationIndex) {
    FeatureData* feature = Feature();
    if (!feature) return;
    // A negative time means nothing was captured, so the hours are worked out at the moment of
    // reporting.
    if (timeTaken < 0)
        timeTaken = GetHoursSinceDailyReset(DateTime::UtcNow(), ParseFirstParticipationTimeUtc(
                                                                    ChestDropService::GetPayload()->firstParticipationTimeUtc));
    FeatureStageOverride stageOverride;
    stageOverride.TimeTakenOverride = timeTaken;
    // An index that was not captured is left out of the override, so -1 is not sent as a value.
    if (participationIndex >= 0) stageOverride.ParticipationIndexOverride = participationIndex;
    Metricove::PushFeatureStage(FeatureType, std::to_string(tierIndex + 1), stageOverride);
}
