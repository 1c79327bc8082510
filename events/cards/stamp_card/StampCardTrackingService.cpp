/*
 * Feeds the stamp card's analytics from three directions: joining a cycle, earning stamps, and
 * opening or closing the popup. Joining sets the time baseline in the feature record, and every
 * later step and stage time is measured from it. TrackPopupShown and TrackPopupClosed form a pair
 * joined by static flags, so a close without a tracked open sends nothing. Those flags are shared
 * by the whole process and not stored in the record.
 */
#include "events/cards/stamp_card/StampCardTrackingService.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

#include "analytics/Metricove.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Debug.h"

using platform::DateTime;

namespace {

bool StartsWithIgnoringCase(const std::string& text, const char* prefix) {
    const std::string_view wanted(prefix);
    if (text.size() < wanted.size()) return false;
    for (size_t i = 0; i < wanted.size(); ++i) {
        // The casts matter because tolower is undefined for a negative char, which bytes above 127
        // can be.
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(wanted[i])))
            return false;
    }
    return true;
}

}  // namespace

// Null when analytics is absent. Callers fetch the record through here each time instead of
// keeping the pointer across sends.
FeatureData* StampCardTrackingService::Feature() {
    if (!Metricove::Exists()) return nullptr;
    return Metricove::Data().GetFeatureData(FeatureType);
}

std::string StampCardTrackingService::GetPlacementForTier(StampCardTier tier) {
    return std::string(PlacementPrefix) + std::to_string(ToTrackedStage(tier));
}

int32_t StampCardTrackingService::ToTrackedStage(StampCardTier tier) {
    const int32_t value = static_cast<int32_t>(tier);
    // Values below 2, including 0 and negatives, report as stage 1; Tier3 reports as 3.
    return value < 2 ? 1 : value;
}

bool StampCardTrackingService::IsStampCardPlacement(const std::string& placement) {
    if (placement.empty()) return false;
    if (StartsWithIgnoringCase(placement, PlacementPrefix)) return true;
    // Equal length plus a matching prefix amounts to a whole-string comparison, so "STAMP_CARD"
    // passes and "stamp_card_x" does not.
    return placement.size() == std::char_traits<char>::length(LegacyPlacement) &&
           StartsWithIgnoringCase(placement, LegacyPlacement);
}

bool StampCardTrackingService::TryTrackCycleJoined(const std::string& previousTrackedCycleKey,
                                                   const std::string& currentCycleKey, DateTime /*cycleStartUtc*/,
                                                   StampCardTier tier) {
    if (currentCycleKey.empty()) return false;
    FeatureData* feature = Feature();
    if (!feature) return false;
    // A first join (empty previous key) or a repeat of the same key keeps the participation index.
    // The resets below run in either case, so a repeated call also restarts the baseline.
    if (!previousTrackedCycleKey.empty() && previousTrackedCycleKey != currentCycleKey) {
        feature->IncreaseParticipationIndex();
    }
    const DateTime now = TrustedNowUtc();
    feature->SetStage(ToTrackedStage(tier));
    feature->ResetLastStage();
    feature->ResetFeatureStepTracking();
    // Cleared before the conditional set further down, so that the moment of joining can become
    // the new baseline.
    feature->ResetTimeTaken();
    feature->SetTimeFirstOpenPopupIfNeeded(now);
    feature->SetLastFeatureStepTime(now);
    // A show still pending from the earlier cycle is dropped and sends no show event at its close.
    // Clearing the stage flag lets the new cycle send its own stage event.
    _isFeatureShowPending = false;
    _hasTrackedStage = false;
    return true;
}

void StampCardTrackingService::TrackStampsEarned(int32_t previousStamps, int32_t amount,
                                                 const std::vector<StampCardMilestoneConfig>& milestones,
                                                 StampCardTier tier) {
    if (amount <= 0 || !Feature()) return;
    const std::string stage = std::to_string(ToTrackedStage(tier));
    const std::string placement = GetPlacementForTier(tier);
    // With 2 previous stamps, an amount of 2 and a requirement of 4, the loop sends steps 3 and 4,
    // and the stage event follows step 4.
    const int32_t required = GetTierRequiredStamps(milestones);
    for (int32_t i = 1; i <= amount; ++i) {
        const int32_t step = previousStamps + i;
        Metricove::PushEventResourceEarn(ResourceType::item, ResourceName, 1, RewardReason, placement);
        const DateTime earnedAt = TrustedNowUtc();
        // The record is looked up again after every send: sending may touch it.
        FeatureData* feature = Feature();
        if (!feature) return;
        const int32_t taken = GetCumulativeStepTimeTaken(feature->TimeFirstOpenPopup, earnedAt);
        Metricove::PushFeatureStep(FeatureType, stage, step, FeatureStepOverride{taken});
        feature = Feature();
        if (!feature) return;
        feature->SetLastFeatureStepTime(earnedAt);
        // A requirement of 0 means there are no milestones to reach, so no stage is sent. The
        // comparison is not for equality, so a step beyond the requirement still triggers a stage
        // event that has not gone out.
        if (required <= 0 || step < required || _hasTrackedStage) continue;
        _hasTrackedStage = true;
        feature->SetLastStage();
        bool unusable = false;
        const int32_t hours = HoursBetween(feature->TimeFirstOpenPopup, earnedAt, unusable);
        // With no baseline, or one later than this stamp, the stage is sent with 0 hours and the
        // baseline restarts at this stamp.
        if (unusable) {
            feature->ResetTimeTaken();
            feature->SetTimeFirstOpenPopupIfNeeded(earnedAt);
        }
        Metricove::PushFeatureStage(FeatureType, stage, FeatureStageOverride{hours, feature->ParticipationIndex});
    }
}

// Both kinds of opening send the open event, but only a manual one raises the open index, and only
// an automatic one goes on to start the show timing.
void StampCardTrackingService::TrackPopupShown(StampCardPresentationReason reason) {
    FeatureData* feature = Feature();
    if (!feature) return;
    const bool manual = reason == StampCardPresentationReason::Manual;
    feature->SetPlacement(FeaturePlacement::home_screen);
    feature->SetOpenType(manual ? FeatureData::OpenTypeEnum::Click : FeatureData::OpenTypeEnum::Auto);
    if (manual) feature->IncreaseOpenIndex();
    feature->ResetFirstActionLock();
    // Close is the starting value, written straight to the field; inspecting or closing the popup
    // later goes through SetFirstAction.
    feature->FirstAction = FeatureAction::close;
    _hasTrackedPopupShown = true;
    Metricove::PushFeatureOpen(FeatureType);
    if (manual) return;
    feature = Feature();
    if (!feature) return;
    feature->SetStartOpenPopup();
    TrackFeatureShowStart(*feature);
}

void StampCardTrackingService::TrackFeatureShowStart(FeatureData& featureData) {
    // Once the show event has been sent, or while one is pending, the show index and start time
    // must stay as they are.
    if (featureData.IsPushFeatureShow || _isFeatureShowPending) return;
    featureData.IncreaseShowIndex();
    featureData.SetTimeFirstOpenPopupIfNeeded(TrustedNowUtc());
    _featureShowIndex = featureData.ShowIndex;
    // The duration is the difference of two DateTime::Now() readings, here and in
    // TrackFeatureShowEnd. Both must use the same clock; the trusted UTC time serves only the
    // stored baseline.
    _featureShowStartedAt = DateTime::Now();
    _isFeatureShowPending = true;
}

void StampCardTrackingService::TrackPopupClosed(bool proceeded) {
    FeatureData* feature = Feature();
    if (!feature || !_hasTrackedPopupShown) return;
    // Cleared before anything is sent, so a second close of the same showing returns at the check
    // above.
    _hasTrackedPopupShown = false;
    feature->SetFirstAction(proceeded ? FeatureAction::proceed : FeatureAction::close);
    TrackFeatureShowEnd(*feature);
    Metricove::PushFeatureClose(FeatureType);
}

void StampCardTrackingService::TrackFeatureShowEnd(FeatureData& featureData) {
    if (!_isFeatureShowPending) return;
    int32_t seconds = 0;
    if (_featureShowStartedAt != DateTime::MinValue()) {
        // Nearest whole second, halves to the even neighbour (the default rounding mode).
        const float value = static_cast<float>((DateTime::Now() - _featureShowStartedAt).TotalSeconds());
        // A negative or non-finite duration, as after the clock was set back, is reported as 0
        // seconds.
        if (std::isfinite(value) && value >= 0.0f) {
            const float rounded = std::nearbyint(value);
            // 2147483520 is the largest float below 2^31. Anything above it would overflow the
            // cast, which is undefined, so the result is capped. Below that, 2.5 gives 2 and 3.5
            // gives 4.
            seconds = rounded >= 2147483520.0f ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(rounded);
        }
    }
    // Marked before the send, which may touch the record the reference points into.
    featureData.SetPushFeatureShow();
    _isFeatureShowPending = false;
    Metricove::PushFeatureShow(FeatureType, FeatureShowOverride{_featureShowIndex, seconds});
}

void StampCardTrackingService::TrackInspect() {
    FeatureData* feature = Feature();
    if (!feature) return;
    feature->SetInspect();
    feature->SetFirstAction(FeatureAction::proceed);
}

int32_t StampCardTrackingService::GetTierRequiredStamps(const std::vector<StampCardMilestoneConfig>& milestones) {
    int32_t required = 0;
    // Taking the maximum makes the order of the milestones irrelevant.
    for (const StampCardMilestoneConfig& milestone : milestones) required = std::max(required, milestone.RequiredStamps());
    return required;
}

DateTime StampCardTrackingService::TrustedNowUtc() {
    if (TrustTimeProvider::Exists()) return TrustTimeProvider::Instance()->Now().UtcDateTime();
    return DateTime::UtcNow();
}

int32_t StampCardTrackingService::HoursBetween(DateTime fromUtc, DateTime toUtc, bool& baselineUnusable) {
    // Checked before subtracting, so callers can tell a missing or later baseline from a span that
    // is truly 0.
    if (fromUtc.Ticks() == DateTime::MinTicks || toUtc < fromUtc) {
        baselineUnusable = true;
        return 0;
    }
    baselineUnusable = false;
    const double hours = (toUtc - fromUtc).TotalHours();
    if (hours <= 0) return 0;
    // Any started hour counts in full: 1 second gives 1, 60 minutes give 1, 61 minutes give 2.
    const float ceiled = std::ceil(static_cast<float>(hours));
    return ceiled >= 2147483520.0f ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(ceiled);
}

int32_t StampCardTrackingService::HoursBetween(DateTime fromUtc, DateTime toUtc) {
    bool unusable = false;
    return HoursBetween(fromUtc, toUtc, unusable);
}

void StampCardTrackingService::LogEvent(const std::string& eventName, const std::string& parameters) {
    platform::Debug::Log(std::string(LogPrefix) + " event=" + eventName + " " + parameters);
}

void StampCardTrackingService::LogState(const std::string& parameters) {
    platform::Debug::Log(std::string(LogPrefix) + " " + parameters);
}

void StampCardTrackingService::LogSkipped(const std::string& eventName, const std::string& reason) {
    platform::Debug::LogWarning(std::string(LogPrefix) + " skipped=" + eventName + " reason=" + reason);
}

void StampCardTrackingService::ResetSessionState() {
    // Only the flags held in memory are reset; the feature record keeps its values.
    _isFeatureShowPending = false;
    _featureShowIndex = 0;
    _featureShowStartedAt = DateTime::MinValue();
    _hasTrackedPopupShown = false;
    _hasTrackedStage = false;
}
