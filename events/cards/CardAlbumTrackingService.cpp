#include "events/cards/CardAlbumTrackingService.h"

#include <utility>

#include "analytics/Metricove.h"
#include "platform/engine/Debug.h"

FeatureData* CardAlbumTrackingService::Feature(const char* operation) {
    if (!Metricove::Exists()) {
        LogSkip(operation, "metricove_unavailable");
        return nullptr;
    }
    return Metricove::Data().GetFeatureData(FeatureType);
}

void CardAlbumTrackingService::Log(const std::string& message) {
    platform::Debug::Log(std::string(LogPrefix) + " " + message);
}

void CardAlbumTrackingService::LogSkip(const char* operation, const char* reason) {
    Log(std::string(operation) + " skipped: " + reason);
}

void CardAlbumTrackingService::TrackFeatureOpen() {
    FeatureData* feature = Feature("feature_open");
    if (!feature) return;
    feature->SetOpenType(feature->IsPushFeatureShow || feature->IsPushFirstShow ? FeatureData::OpenTypeEnum::Click
                                                                                : FeatureData::OpenTypeEnum::Auto);
    feature->SetPlacement(FeaturePlacement::home_screen);
    feature->IncreaseOpenIndex();
    actionSequence_.clear();
    Log("feature_open open_index=" + std::to_string(feature->OpenIndex));
    Metricove::PushFeatureOpen(FeatureType);
}

void CardAlbumTrackingService::TrackFeatureClose() {
    FeatureData* feature = Feature("feature_close");
    if (!feature) return;
    if (feature->OpenIndex == 0) return LogSkip("feature_close", "open_index_not_started");
    feature->SetFirstAction(FeatureAction::close);
    TrackFeatureShowEnd(*feature);
    const std::string sequence = actionSequence_.empty() ? EmptyActionSequence : actionSequence_;
    Log("feature_close action_sequence=" + sequence);
    Metricove::PushFeatureClose(FeatureType, sequence);
}

void CardAlbumTrackingService::TrackFeatureShowStart(const CardConfig* /*cardConfig*/) {
    FeatureData* feature = Feature("feature_show_start");
    if (!feature) return;
    if (feature->IsPushFeatureShow) return LogSkip("feature_show_start", "already_sent");
    if (isFeatureShowPending_) return LogSkip("feature_show_start", "session_pending");
    feature->SetOpenType(FeatureData::OpenTypeEnum::Auto);
    feature->ResetFirstActionLock();
    feature->FirstAction = FeatureAction::close;
    feature->IncreaseShowIndex();
    feature->SetTimeFirstOpenPopupIfNeeded();
    isFeatureShowPending_ = true;
    featureShowIndex_ = feature->ShowIndex;
    featureShowTime_ = 0;
    Log("feature_show_start show_index=" + std::to_string(featureShowIndex_));
}

void CardAlbumTrackingService::TrackFeatureShowEnd(FeatureData& feature) {
    if (!isFeatureShowPending_) return LogSkip("feature_show", "no_pending_session");
    featureShowTime_ = feature.GetTimeTakenToReward();
    Log("feature_show show_index=" + std::to_string(featureShowIndex_) + " time=" + std::to_string(featureShowTime_));
    Metricove::PushFeatureShow(FeatureType, FeatureShowOverride{featureShowIndex_, featureShowTime_});
    feature.SetPushFeatureShow();
    isFeatureShowPending_ = false;
}

void CardAlbumTrackingService::TrackStep(const char* operation, const char* step, bool inspect) {
    FeatureData* feature = Feature(operation);
    if (!feature) return;
    if (inspect) feature->SetInspect();
    AddActionSequenceStep(step, true);
}

void CardAlbumTrackingService::TrackBadgeCheck() {
    TrackStep("badge_check", "badgec", false);
}

void CardAlbumTrackingService::TrackChestCheck() {
    TrackStep("chest_check", "chestc", false);
}

void CardAlbumTrackingService::TrackStarTradeCheck() {
    TrackStep("star_trade_check", "starc", false);
}

void CardAlbumTrackingService::TrackTutorialCheck() {
    TrackStep("tutorial_check", "tutc", true);
}

void CardAlbumTrackingService::TrackForcedTutorialCheck() {
    FeatureData* feature = Feature("forced_tutorial_check");
    if (!feature) return;
    feature->SetInspect();
    // The tutorial opened it, not the player: inspected, but no step and no first action.
    LogSkip("tutorial_step", "forced_tutorial");
}

void CardAlbumTrackingService::TrackInfoInspect() {
    FeatureData* feature = Feature("info_inspect");
    if (!feature) return;
    feature->SetInspect();
    Log("info_inspect");
}

void CardAlbumTrackingService::AddActionSequenceStep(const std::string& step, bool markProceed) {
    if (step.empty()) return LogSkip("action_step", "empty_step");
    if (markProceed) {
        if (FeatureData* feature = Metricove::Exists() ? Metricove::Data().GetFeatureData(FeatureType) : nullptr)
            feature->SetFirstAction(FeatureAction::proceed);
    }
    std::string candidate = actionSequence_.empty() ? step : actionSequence_ + "," + step;
    if (candidate.size() > MaxActionSequenceLength) return LogSkip(("action_step " + step).c_str(), "max_length");
    actionSequence_ = std::move(candidate);
    Log("action_step " + step + " sequence=" + actionSequence_);
}
