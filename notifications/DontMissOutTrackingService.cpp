/*
 * Reports the prompt's showings and closings to analytics. TrackShown marks the popup open, pushes
 * the open event and, if none is pending and the record has not sent one, starts a feature-show
 * entry; TrackClosed completes that entry with its duration and pushes the close event. The static
 * fields carry the state between the two calls, and Guarded keeps exceptions from either away from
 * the popup.
 */
#include "notifications/DontMissOutTrackingService.h"

#include <exception>
#include <functional>
#include <limits>
#include <string>

#include "analytics/Metricove.h"
#include "platform/engine/Debug.h"

namespace {

using Tracking = DontMissOutTrackingService;

// The feature's analytics record; null without the analytics layer or without the record.
FeatureData* Record() {
    return Metricove::Exists() ? Metricove::Data().GetFeatureData(Tracking::TrackedFeature) : nullptr;
}

// Analytics never stops the popup: whatever goes wrong in a report is logged and dropped.
void Guarded(const char* what, const std::function<void()>& report) {
    try {
        report();
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string(Tracking::LogPrefix) + " " + what + " failed: " + e.what());
    } catch (...) {
        platform::Debug::LogWarning(std::string(Tracking::LogPrefix) + " " + what + " failed: unknown error");
    }
}

}  // namespace

void DontMissOutTrackingService::Log(std::string_view message) {
    platform::Debug::Log(std::string(LogPrefix) + " " + std::string(message));
}

int32_t DontMissOutTrackingService::OpenSeconds(platform::DateTime startedAt, platform::DateTime now) {
    // MinValue stands for "never started", the state ResetForTests restores.
    if (startedAt == platform::DateTime::MinValue()) return 0;
    const int64_t ticks = now.Ticks() - startedAt.Ticks();
    // A clock set back between the two times gives 0 rather than a negative duration.
    if (ticks <= 0) return 0;
    constexpr int64_t perSecond = platform::TimeSpan::TicksPerSecond;
    int64_t seconds = ticks / perSecond;
    const int64_t rest = ticks % perSecond;
    // Rounds to the nearest second with exact halves going to the even one: 2.5 s gives 2, 3.5 s
    // gives 4, 2.6 s gives 3. Doubling the remainder keeps this in integers.
    if (rest * 2 > perSecond || (rest * 2 == perSecond && seconds % 2 == 1)) ++seconds;
    return seconds > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                          : static_cast<int32_t>(seconds);
}

void DontMissOutTrackingService::TrackShown() {
    Guarded("TrackShown", [] {
        FeatureData* record = Record();
        if (!record) return;
        record->SetOpenType(FeatureData::OpenTypeEnum::Auto);
        record->SetPlacement(FeaturePlacement::home_screen);
        record->ResetFirstActionLock();
        // Set directly: the lock stays free for this showing's real first action.
        record->FirstAction = FeatureAction::close;
        record->SetStartOpenPopup();
        _isOpen = true;
        Metricove::PushFeatureOpen(TrackedFeature);
        // Leaves only the feature-show part out: _isOpen is already set, so the close is still
        // reported. A pending entry keeps its first index and start time.
        if (record->IsPushFeatureShow || _isFeatureShowPending) return;
        record->IncreaseShowIndex();
        record->SetTimeFirstOpenPopupIfNeeded();
        _featureShowIndex = record->ShowIndex;
        _featureShowStartedAt = platform::DateTime::Now();
        _isFeatureShowPending = true;
    });
}

void DontMissOutTrackingService::TrackClosed(bool proceeded) {
    Guarded("TrackClosed", [proceeded] {
        if (!_isOpen) return;
        FeatureData* record = Record();
        if (!record) return;
        // Cleared before the reports, so a second call, or one after a failed report, does not
        // send the closing again.
        _isOpen = false;
        record->SetFirstAction(proceeded ? FeatureAction::proceed : FeatureAction::close);
        if (_isFeatureShowPending) {
            FeatureShowOverride values;
            values.ShowIndexOverride = _featureShowIndex;
            values.TimeOverride = OpenSeconds(_featureShowStartedAt, platform::DateTime::Now());
            Metricove::PushFeatureShow(TrackedFeature, values);
            record->SetPushFeatureShow();
            // Reached only when the push above did not throw; after a failure the entry stays
            // pending, and the close of a later showing tries it again.
            _isFeatureShowPending = false;
        }
        Metricove::PushFeatureClose(TrackedFeature);
    });
}

void DontMissOutTrackingService::ResetForTests() {
    _isOpen = false;
    _isFeatureShowPending = false;
    _featureShowIndex = 0;
    _featureShowStartedAt = platform::DateTime::MinValue();
}
