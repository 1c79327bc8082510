// The feature funnel events: first show, show, open, close, stage and step of each meta feature,
// from the feature's entry in the analytics record. The record is not saved here; it is saved
// with the next pause, focus change or quit.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "analytics/Metricove.h"
#include "analytics/MetricoveParam.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "remote_config/SDKManager.h"

namespace {

// A value outside the enumeration is sent as "close".
const char* ActionName(FeatureAction action) {
    switch (action) {
        case FeatureAction::close:
            return "close";
        case FeatureAction::proceed:
            return "proceed";
    }
    return "close";
}

// A value outside the enumeration is sent as "home_screen".
const char* PlacementName(FeaturePlacement placement) {
    switch (placement) {
        case FeaturePlacement::home_screen:
            return "home_screen";
        case FeaturePlacement::home_setting:
            return "home_setting";
    }
    return "home_screen";
}

// The open type as declared ("Auto", "Click"); "feature_show" sends it in lower case.
const char* OpenTypeName(FeatureData::OpenTypeEnum type) {
    // Anything that is not Click counts as Auto, here and in the lower case variant. A third open
    // type would need its own branch in both.
    return type == FeatureData::OpenTypeEnum::Click ? "Click" : "Auto";
}
const char* OpenTypeLowerName(FeatureData::OpenTypeEnum type) {
    return type == FeatureData::OpenTypeEnum::Click ? "click" : "auto";
}

// The feature's entry; none only for a value outside the enumeration, which is reported and sends
// nothing rather than an event under a name no dashboard knows.
FeatureData* Entry(FeatureType type, const char* event) {
    // Each sender goes through here first and must return on null. The event name serves only the
    // log message, so it has to be kept equal to the name the sender really sends.
    FeatureData* feature = Metricove::Data().GetFeatureData(type);
    if (!feature)
        platform::Debug::LogError(std::string("[Metricove] ") + event + " not sent: no analytics entry for feature " +
                                  std::to_string(static_cast<int32_t>(type)));
    return feature;
}

void SendStage(FeatureType type, const FeatureData& feature, std::string stage,
               const std::optional<FeatureStageOverride>& stageOverride) {
    // Two levels of fallback: a missing override becomes an empty one, and each field left empty
    // in it then takes the value from the feature's entry. A caller can so replace the time alone
    // and keep the recorded participation index. The entry itself is not changed by an override.
    const FeatureStageOverride values = stageOverride.value_or(FeatureStageOverride{});
    MetricoveParam param = MetricoveParam::Create();
    param.AddParam("name", Metricove::FeatureName(type))
        .AddParam("participation_index", values.ParticipationIndexOverride.value_or(feature.ParticipationIndex))
        .AddParam("stage", std::move(stage))
        .AddParam("time_taken", values.TimeTakenOverride.value_or(feature.GetTimeTakenToReward()));
    SDKManager::AddTrackingEvent("feature_stage", param.Parameters());
}

}  // namespace

const char* Metricove::FeatureName(FeatureType type) {
    // The order must follow the enumeration, as the value is the index. The array has
    // FeatureTypeCount places, so a new feature without a name here would leave a null pointer at
    // the end, which the range check below does not catch; "unknown" covers only values outside
    // the enumeration.
    static const char* const names[FeatureTypeCount] = {
        "daily_reward", "key_collection", "master_pass", "chain_offer", "halloween_pinata", "thanksgiving",
        "christmas_winter_trinkets", "streak_assist_1", "streak_assist_2", "save_progress", "delete_data",
        "win_streak", "gift_code", "party_duties", "birthday_box", "card_rush", "card_album", "summer_pass",
        "stamp_card", "halloween_pass", "chest_drop", "notification", "survey_popup", "welcome_back",
        "nightmare_event", "leaderboard_nightmare", "pick_your_poison", "swamp_quest"};
    const int32_t index = static_cast<int32_t>(type);
    return index >= 0 && index < FeatureTypeCount ? names[index] : "unknown";
}

void Metricove::PushFeatureFirstShow(FeatureType type) {
    FeatureData* feature = Entry(type, "feature_first_show");
    // Only a feature the game opened by itself has a first show, and only once per install.
    if (!feature || feature->OpenType != FeatureData::OpenTypeEnum::Auto || feature->IsPushFirstShow) return;
    // The mark is set before the event is handed over, so a second call finds it and sends
    // nothing.
    feature->SetPushFirstShow();
    MetricoveParam param = MetricoveParam::Create();
    param.AddParam("name", FeatureName(type)).AddParam("first_action", ActionName(feature->FirstAction));
    SDKManager::AddTrackingEvent("feature_first_show", param.Parameters());
}

void Metricove::PushFeatureShow(FeatureType type, std::optional<FeatureShowOverride> showOverride) {
    // The entry is only read: this sends ShowIndex as it stands and does not raise it, so the show
    // has to be counted before the call.
    const FeatureData* feature = Entry(type, "feature_show");
    if (!feature) return;
    const FeatureShowOverride values = showOverride.value_or(FeatureShowOverride{});
    MetricoveParam param = MetricoveParam::Create();
    param.AddParam("name", FeatureName(type))
        .AddParam("first_action", ActionName(feature->FirstAction))
        .AddParam("show_index", values.ShowIndexOverride.value_or(feature->ShowIndex))
        .AddParam("open_type", OpenTypeLowerName(feature->OpenType))
        .AddParam("time", values.TimeOverride.value_or(feature->GetTimeTakenToReward()));
    SDKManager::AddTrackingEvent("feature_show", param.Parameters());
}

// Like the show event this counts nothing itself; OpenIndex, the placement and the open type must
// be up to date in the entry. The open type goes out capitalised here and in the close event.
void Metricove::PushFeatureOpen(FeatureType type) {
    const FeatureData* feature = Entry(type, "feature_open");
    if (!feature) return;
    MetricoveParam param = MetricoveParam::Create();
    param.AddParam("name", FeatureName(type))
        .AddParam("placement", PlacementName(feature->CurrentPlacement))
        .AddParam("open_type", OpenTypeName(feature->OpenType))
        .AddParam("open_index", feature->OpenIndex);
    SDKManager::AddTrackingEvent("feature_open", param.Parameters());
}

// Leaves "action_sequence" out of the event. The overload with a text sends the parameter even
// when that text is empty, so the two cases stay distinguishable.
void Metricove::PushFeatureClose(FeatureType type) {
    PushFeatureClose(type, std::string(), false);
}

void Metricove::PushFeatureClose(FeatureType type, const std::string& actionSequence) {
    PushFeatureClose(type, actionSequence, true);
}

void Metricove::PushFeatureClose(FeatureType type, const std::string& actionSequence, bool includeActionSequence) {
    FeatureData* feature = Entry(type, "feature_close");
    if (!feature) return;
    // The end is recorded before GetDuration is read further down. Asking for the duration first
    // would report it without this close taken into account.
    feature->SetEndOpenPopup();
    MetricoveParam param = MetricoveParam::Create();
    param.AddParam("name", FeatureName(type))
        .AddParam("placement", PlacementName(feature->CurrentPlacement))
        .AddParam("open_type", OpenTypeName(feature->OpenType))
        .AddParam("open_index", feature->OpenIndex)
        .AddParam("inspect", feature->Inspect)
        .AddParam("first_action", ActionName(feature->FirstAction));
    if (includeActionSequence) param.AddParam("action_sequence", actionSequence);
    param.AddParam("duration", feature->GetDuration());
    SDKManager::AddTrackingEvent("feature_close", param.Parameters());
}

// Sends the stage number kept in the entry as text, so a Stage of 3 goes out as "3" and has the
// same type as the named stages of the other overload.
void Metricove::PushFeatureStage(FeatureType type, std::optional<FeatureStageOverride> stageOverride) {
    const FeatureData* feature = Entry(type, "feature_stage");
    if (!feature) return;
    SendStage(type, *feature, std::to_string(feature->Stage), stageOverride);
}

// The given stage goes only into the event. The entry's Stage keeps its value, whereas
// PushFeatureStep stores a numeric one.
void Metricove::PushFeatureStage(FeatureType type, const std::string& stage,
                                 std::optional<FeatureStageOverride> stageOverride) {
    const FeatureData* feature = Entry(type, "feature_stage");
    if (!feature) return;
    SendStage(type, *feature, stage, stageOverride);
}

void Metricove::PushFeatureStep(FeatureType type, const std::string& stage, int32_t step,
                                std::optional<FeatureStepOverride> stepOverride) {
    FeatureData* feature = Entry(type, "feature_step");
    if (!feature) return;
    int32_t parsed = 0;
    const char* end = stage.data() + stage.size();
    // Only a text that is a number from start to end is stored as the stage. "3" stores 3; "3a"
    // stops before its end, an empty text has no digits and "9999999999" is out of range, so these
    // leave the recorded stage alone. The event sends the text as given in each case.
    if (auto [ptr, ec] = std::from_chars(stage.data(), end, parsed); ec == std::errc{} && ptr == end)
        feature->SetStage(parsed);
    feature->SetStep(step);
    // One moment for both: the time taken is measured to it and the next step from it.
    const platform::DateTime now = platform::DateTime::Now();
    const FeatureStepOverride values = stepOverride.value_or(FeatureStepOverride{});
    MetricoveParam param = MetricoveParam::Create();
    param.AddParam("name", FeatureName(type))
        .AddParam("participation_index", feature->ParticipationIndex)
        .AddParam("stage", stage)
        .AddParam("time_taken", values.TimeTakenOverride.value_or(feature->GetTimeTakenToFeatureStep(now)))
        .AddParam("step", step);
    // The parameters are complete by now, with the time measured from the step before. Storing the
    // new time earlier would make that span zero: with steps at 10:00:05 and 10:00:20 it has to be
    // 15 seconds. The new time is stored even if the caller overrode the time taken.
    SDKManager::AddTrackingEvent("feature_step", param.Parameters());
    // Taken again: the send refreshes the user properties, which may touch the record.
    if (FeatureData* sent = Data().GetFeatureData(type)) sent->SetLastFeatureStepTime(now);
}
