/*
 * Turns install attribution into one stored campaign segment and keeps that segment's script
 * applied over the remote values. Conversion data enters through OnConversionData, is merged into
 * a pending attribution held in memory, and reaches Finish when a rule matches, when the three
 * fields are known and remote values are ready, or when a level from 2 on is won. Once resolved, a
 * remote fetch or a cloud restore applies the stored segment's script again instead of resolving.
 * User properties leave through replaceable outlets, or wait in a map until the backend reports
 * its start. Awake must choose the live instance before Start subscribes it, and two flags in the
 * device store keep the one-off events from repeating in later runs.
 */
#include "remote_config/AFCampaignTracking.h"

#include <exception>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/AnalyticsService.h"
#include "platform/store/DeviceStore.h"
#include "platform/text/Unicode.h"
#include "remote_config/CV_Data.h"
#include "remote_config/CampaignSegmentConfig.h"
#include "remote_config/CampaignSegmentScriptApplier.h"
#include "remote_config/FirebaseManager.h"

namespace {

// Each lambda looks its service up when it is called, so the outlets hold no reference to a
// service from an earlier moment.
AFCampaignTracking::Outlets DefaultOutlets() {
    AFCampaignTracking::Outlets out;
    out.IsBackendReady = [] { return platform::Services::Analytics().IsReady(); };
    out.SetUserProperty = [](std::string_view name, std::string_view value) {
        platform::Services::Analytics().SetUserProperty(name, value);
    };
    out.TrackEvent = [](std::string_view name) { platform::Services::Analytics().LogEvent(name); };
    out.PushAttributionEvent = [](std::string_view name, const platform::AttributionValues& values) {
        platform::Services::Attribution().LogInAppEvent(name, values);
    };
    return out;
}

// An outlet that throws costs only its own send.
template <class F, class... A>
void Send(const char* what, const F& outlet, A&&... args) {
    // An unset std::function would throw bad_function_call when called; this check makes an unset
    // outlet a silent no-op instead of a logged failure.
    if (!outlet) return;
    try {
        outlet(std::forward<A>(args)...);
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("[CampaignSegment] ") + what + " failed: " + e.what());
    }
}

// A missing field and an empty one both become "unknown", the literal that OnConversionData
// compares against to protect values reported earlier.
std::string Value(const platform::AttributionValues& data, std::string_view name) {
    auto value = platform::FindAttributionValue(data, name);
    return value && !value->empty() ? *value : std::string("unknown");
}

// Only a stored 1 counts as set. Without a current store the flag reads false, so the caller
// behaves as on a first delivery.
bool Flag(std::string_view key) {
    auto* store = platform::Engine::CurrentStore();
    return store && store->GetInt(key, 0) == 1;
}

void SetFlag(std::string_view key) {
    if (auto* store = platform::Engine::CurrentStore()) {
        // Flushed at once so that the flag does not depend on a later save; losing it would send
        // the one-off events again in the next run.
        store->SetInt(key, 1);
        store->Flush();
    }
}

std::string RemoteText(const char* key) { return CV_Data::GetStringData(key).value_or(""); }

void Tooltip(const std::string& text) {
    if (AFCampaignTracking::ShowTooltip) AFCampaignTracking::ShowTooltip(text, 3.f);
}

}  // namespace

AFCampaignTracking::Outlets& AFCampaignTracking::Out() {
    static Outlets outlets = DefaultOutlets();
    return outlets;
}

void AFCampaignTracking::ResetOutlets() { Out() = DefaultOutlets(); }

void AFCampaignTracking::Awake() {
    // The live instance belongs to a run: the next engine's tracker must not meet a stale one.
    static const bool watching = [] {
        // The static initializer runs once per process, so the handler is added a single time
        // however many trackers wake up.
        platform::Engine::destroyed().Add(&AFCampaignTracking::ForgetRun);
        return true;
    }();
    (void)watching;
    // The first instance wins: a later one destroys its own game object and leaves instance_
    // untouched.
    if (instance_ && instance_ != this) {
        platform::Object::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    // Overwrites whatever service was set earlier, so a substitute has to be set after Awake and
    // before Start to be the one listened to.
    attribution_ = &platform::Services::Attribution();
}

void AFCampaignTracking::ForgetRun() { instance_ = nullptr; }

void AFCampaignTracking::Start() {
    // A duplicate turned away in Awake must not subscribe if its Start still runs, or each signal
    // would be handled twice.
    if (instance_ != this) return;
    Subscribe();
    // Runs before the first resolved check, so that the check and the id read below already see
    // the migrated state.
    CampaignSegmentService::MigrateLegacySegmentIdIfNeeded();
    if (CampaignSegmentService::IsResolved()) {
        SetUserProperty(CampaignSegmentProperty, CampaignSegmentService::CurrentSegmentId());
        // If remote values are not ready yet, the script is applied later by
        // OnRemoteConfigFetchedForCampaign.
        if (FirebaseManager::IsRemoteConfigReady()) ApplyStoredSegmentScript();
    }
    // The subscriptions made above stay in place on this path: without conversion data, a won
    // level can still resolve the player to the default segment.
    if (!attribution_) {
        platform::Debug::LogError("[CampaignSegment] AFCampaignTracking: the attribution service reference is not set.");
        return;
    }
    // Remembered apart from attribution_, which SetAttributionService can change later;
    // Unsubscribe has to remove the handler from the service it was added to.
    subscribedAttribution_ = attribution_;
    // Data that arrived before this component started is replayed from the service's stored copy,
    // since the event is not subscribed to yet.
    if (attribution_->HasConversionData()) {
        OnConversionData(attribution_->ConversionData(), false);
    }
    // Later deliveries (an install-data request answer) arrive through the event as well.
    attribution_->ConversionDataReceived().Add(this, &AFCampaignTracking::OnConversionData);
    attributionSubscribed_ = true;
}

void AFCampaignTracking::OnDestroy() {
    Unsubscribe();
    // A duplicate being destroyed must not clear the pointer to the live instance.
    if (instance_ == this) instance_ = nullptr;
}

void AFCampaignTracking::Subscribe() {
    FirebaseManager::onFirebaseInitSuccess.Add(this, &AFCampaignTracking::OnFirebaseInitSuccess);
    FirebaseManager::OnRemoteConfigFetchedForCampaign.Add(this, &AFCampaignTracking::OnRemoteConfigFetchedForCampaign);
    CampaignSegmentService::OnSegmentResolved.Add(this, &AFCampaignTracking::OnSegmentResolved);
    subscribed_ = true;
}

void AFCampaignTracking::Unsubscribe() {
    // The two flags are separate because Start can subscribe to the static events and then stop
    // for lack of a service. A duplicate has neither set, so its destruction removes nothing.
    if (subscribed_) {
        FirebaseManager::onFirebaseInitSuccess.Remove(this, &AFCampaignTracking::OnFirebaseInitSuccess);
        FirebaseManager::OnRemoteConfigFetchedForCampaign.Remove(this,
                                                                 &AFCampaignTracking::OnRemoteConfigFetchedForCampaign);
        CampaignSegmentService::OnSegmentResolved.Remove(this, &AFCampaignTracking::OnSegmentResolved);
        subscribed_ = false;
    }
    if (attributionSubscribed_ && subscribedAttribution_) {
        subscribedAttribution_->ConversionDataReceived().Remove(this, &AFCampaignTracking::OnConversionData);
        attributionSubscribed_ = false;
    }
}

void AFCampaignTracking::OnConversionData(const platform::AttributionValues& data, bool fromInstallRequest) {
    // Read once up front and stored only at the end, so every decision in this call rests on the
    // state before this delivery.
    const bool seen = Flag(ReceivedConversionKey);
    if (attribution_ && attribution_->IsDebug()) LogPayload(data, fromInstallRequest);

    const std::string deviceId = attribution_ ? attribution_->DeviceId() : std::string();
    // An empty id is never reported. The literal "unknown" is reported on a first delivery only,
    // so it cannot replace a real id sent earlier.
    if (!deviceId.empty() && (deviceId != "unknown" || !seen)) SetUserProperty("appsflyer_id", deviceId);

    const std::string network = Value(data, "media_source");
    const std::string name = Value(data, "campaign");
    const std::string id = Value(data, "campaign_id");
    // A later delivery without a network must not wipe a known one. For example, a first delivery
    // lacking media_source reports "unknown", a second with "netA" reports "netA", and a third
    // lacking it again reports nothing. The campaign name follows the same rule.
    if (!(seen && network == "unknown")) SetUserProperty("ua_network", network);
    if (!(seen && name == "unknown")) SetUserProperty("ua_campaign", name);

    if (!seen) {
        Send("af_campaign_tracking", Out().PushAttributionEvent, "af_campaign_tracking", platform::AttributionValues{});
        Send("af_call_back", Out().TrackEvent, "af_call_back");
    }
    TryResolveCampaign(network, name, id);
    // Not tied to the seen flag: each install-data answer sends this event, even after the first
    // delivery.
    if (fromInstallRequest) Send("af_call_back_api", Out().TrackEvent, "af_call_back_api");

    SetFlag(ReceivedConversionKey);
    platform::Debug::Log("[CampaignSegment] Conversion data network: " + network + ", campaign: " + name +
                         ", campaign id: " + id);
}

void AFCampaignTracking::LogPayload(const platform::AttributionValues& data, bool fromInstallRequest) const {
    const std::string label = fromInstallRequest ? "install_data API" : "SDK callback";
    if (data.empty()) {
        platform::Debug::LogWarning("[CampaignSegment][AF] " + label + ": conversion data rỗng.");
        return;
    }
    // Unlike Value, this leaves a missing field empty, so the log shows what was delivered and not
    // the "unknown" substitute.
    auto raw = [&](std::string_view name) { return platform::FindAttributionValue(data, name).value_or(""); };
    std::string text = "[CampaignSegment][AF] " + label + " | af_status: " + raw("af_status") +
                       ", is_first_launch: " + raw("is_first_launch") + ", media_source: " + raw("media_source") +
                       ", campaign: " + raw("campaign") + ", campaign_id: " + raw("campaign_id");
    text += "\n[CampaignSegment][AF] raw payload:";
    for (const auto& [key, value] : data) text += "\n    " + key + " = " + value;
    text += "\n[CampaignSegment][AF] chẩn đoán:";
    if (raw("is_first_launch") == "false")
        text += "\n  is_first_launch = false: a reopen or a reinstall on the same attribution id; "
                "attribution is not evaluated again.";
    const std::string retargetingType = raw("retargeting_conversion_type");
    if (raw("is_retargeting") == "true" ||
        (CampaignSegmentConfig::IsKnown(retargetingType) && retargetingType != "none"))
        text += "\n  counted as re-engagement (retargeting_conversion_type: " + retargetingType + ").";
    // Two spellings of each status are accepted; any other text, not just a missing status, falls
    // to the last branch.
    const std::string status = raw("af_status");
    if (status == "organic" || status == "Organic")
        text += "\n  af_status = organic: the click was not credited to this install.";
    else if (status == "non_organic" || status == "Non-organic")
        text += "\n  af_status = non_organic: attribution correct.";
    else
        text += "\n  no af_status: the data likely came from the install-data request rather than the SDK callback.";
    platform::Debug::Log(text);
}

void AFCampaignTracking::TryResolveCampaign(std::string_view network, std::string_view campaignName,
                                            std::string_view campaignId) {
    if (CampaignSegmentService::IsResolved()) return;
    using Config = CampaignSegmentConfig;
    if (!Config::IsKnown(network) && !Config::IsKnown(campaignName) && !Config::IsKnown(campaignId)) {
        platform::Debug::Log("[CampaignSegment] Attribution data is empty; nothing to resolve.");
        return;
    }
    // Later deliveries fill gaps and never erase. With {netA, unknown, unknown} pending, a
    // delivery of (unknown, campB, 7) leaves {netA, campB, 7}; a known field replaces the one
    // held.
    if (pendingCampaignResolve_) {
        if (Config::IsKnown(network)) pendingAttribution_.MediaSource = std::string(network);
        if (Config::IsKnown(campaignName)) pendingAttribution_.CampaignName = std::string(campaignName);
        if (Config::IsKnown(campaignId)) pendingAttribution_.CampaignId = std::string(campaignId);
    } else {
        pendingAttribution_ = {std::string(network), std::string(campaignName), std::string(campaignId)};
        pendingCampaignResolve_ = true;
    }
    TryResolvePending();
}

// Called after each accepted attribution and after each remote fetch. Returning early keeps the
// pending attribution in memory for the next attempt; only Finish clears it.
void AFCampaignTracking::TryResolvePending() {
    if (!pendingCampaignResolve_ || CampaignSegmentService::IsResolved()) return;
    if (!FirebaseManager::IsRemoteConfigReady()) {
        platform::Debug::Log("[CampaignSegment] Waiting for Remote Config...");
        return;
    }
    auto match = MatchRules(pendingAttribution_);
    if (!match) {
        using Config = CampaignSegmentConfig;
        // The default is final, so it is not chosen while a field is missing: a later delivery
        // could supply the value that matches a rule. With the three fields known, waiting would
        // gain nothing.
        if (!Config::IsKnown(pendingAttribution_.MediaSource) || !Config::IsKnown(pendingAttribution_.CampaignName) ||
            !Config::IsKnown(pendingAttribution_.CampaignId)) {
            platform::Debug::Log("[CampaignSegment] No rule matched and the attribution is incomplete; waiting.");
            return;
        }
        match = CampaignSegmentService::DefaultMatch();
    }
    Finish(*match);
}

std::optional<CampaignSegmentMatch> AFCampaignTracking::MatchRules(const CampaignAttributionData& attribution) {
    // Parsed anew on each call, because a fetch may have changed the rules since the last attempt.
    const auto rules = CampaignSegmentConfig::ParseRules(RemoteText(AllCampaignInfoKey));
    platform::Debug::Log("[CampaignSegment] Parsed " + std::to_string(rules.size()) + " rule(s) from " +
                         AllCampaignInfoKey + ".");
    auto match = CampaignSegmentConfig::TryResolve(rules, attribution.MediaSource, attribution.CampaignName,
                                                   attribution.CampaignId);
    if (!match) return match;
    // This flag is separate from the conversion flag, since a match may come long after the first
    // delivery, for instance once remote values arrive.
    if (!Flag(ReceivedTrackingCampaignKey)) {
        Send("af_campaign_tracking_filter", Out().PushAttributionEvent, "af_campaign_tracking_filter",
             platform::AttributionValues{});
        Send("af_call_back_filter", Out().TrackEvent, "af_call_back_filter");
        SetFlag(ReceivedTrackingCampaignKey);
    }
    platform::Debug::Log("[CampaignSegment] Rule matched: " + match->Id + ", script key: " +
                         std::to_string(match->ScriptKey));
    return match;
}

void AFCampaignTracking::Finish(const CampaignSegmentMatch& match) {
    // The script first: the segment's listeners must already read its values.
    ApplyScriptByKey(match.ScriptKey);
    // Cleared before Resolve, so that whatever reacts to the resolution finds no attribution still
    // pending.
    pendingCampaignResolve_ = false;
    pendingAttribution_ = {};
    CampaignSegmentService::Resolve(match);
}

void AFCampaignTracking::OnLevelCompleted(int32_t completedLevel) {
    // Level 1 returns here and level 2 goes on. This is the deadline for waiting: an incomplete
    // attribution gets one more match, and without a match or without remote values the default is
    // taken at once.
    if (completedLevel < LevelEndSegment || CampaignSegmentService::IsResolved()) return;
    std::optional<CampaignSegmentMatch> match;
    if (pendingCampaignResolve_ && FirebaseManager::IsRemoteConfigReady()) match = MatchRules(pendingAttribution_);
    Finish(match.value_or(CampaignSegmentService::DefaultMatch()));
}

void AFCampaignTracking::RefreshAfterCloudSync() {
    if (!CampaignSegmentService::IsResolved()) return;
    ApplyStoredSegmentScript();
    SetUserProperty(CampaignSegmentProperty, CampaignSegmentService::CurrentSegmentId());
}

// The success argument is ignored on purpose of the flow: after a failed fetch the stored script
// is still applied, and TryResolvePending checks readiness itself.
void AFCampaignTracking::OnRemoteConfigFetchedForCampaign(bool /*success*/) {
    if (CampaignSegmentService::IsResolved()) ApplyStoredSegmentScript();
    else TryResolvePending();
}

void AFCampaignTracking::ApplyStoredSegmentScript() {
    const std::string id = CampaignSegmentService::CurrentSegmentId();
    if (id.empty()) {
        platform::Debug::LogWarning("[CampaignSegment] Resolved user has no segment id.");
        return;
    }
    // The script key is looked up through the current rules by segment id, so a remote change of a
    // rule's key takes effect for players already resolved.
    const auto rules = CampaignSegmentConfig::ParseRules(RemoteText(AllCampaignInfoKey));
    if (const auto* rule = CampaignSegmentConfig::TryResolveById(rules, id)) {
        ApplyScriptByKey(rule->ScriptKey);
        platform::Debug::Log("[CampaignSegment] Stored segment id " + id + " resolved to script key " +
                             std::to_string(rule->ScriptKey) + ".");
    } else if (id != CampaignSegmentService::DefaultSegmentId) {
        // The default id is left out of this warning because it can be assigned without any rule
        // that carries it.
        platform::Debug::LogWarning("[CampaignSegment] Segment id " + id + " was not found in all_campaign_info.");
    }
}

void AFCampaignTracking::ApplyScriptByKey(int32_t scriptKey) {
    std::string detail;
    const std::string key = std::to_string(scriptKey);
    switch (CampaignSegmentConfig::TryGetScriptDetail(RemoteText(AllCampaignScriptKey), scriptKey, &detail)) {
        case CampaignSegmentConfig::ScriptLookup::Found: {
            const int written = CampaignSegmentScriptApplier::Apply(detail);
            if (written > 0)
                platform::Debug::Log("[CampaignSegment] Applied script key " + key + ": " + std::to_string(written) +
                                     " Remote Config keys.");
            else
                platform::Debug::LogWarning("[CampaignSegment] Script key " + key +
                                            " was found, but no Remote Config keys were applied.");
            break;
        }
        case CampaignSegmentConfig::ScriptLookup::NotObject:
            platform::Debug::LogWarning("[CampaignSegment] Script key " + key + " has no object script_detail.");
            break;
        case CampaignSegmentConfig::ScriptLookup::Missing:
            // A missing script 0 passes silently; any other missing key is logged, and in both
            // cases the remote values stay as they are.
            if (scriptKey != 0)
                platform::Debug::LogWarning("[CampaignSegment] Script key " + key + " was not found in " +
                                            AllCampaignScriptKey + ".");
            break;
    }
}

void AFCampaignTracking::OnSegmentResolved(const CampaignSegmentMatch& match) {
    SetUserProperty(CampaignSegmentProperty, match.Id);
}

void AFCampaignTracking::SetUserProperty(std::string_view name, std::string_view value) {
    if (name.empty() || value.empty()) return;
    // An unset readiness outlet counts as not ready, so the property is kept instead of sent.
    const bool ready = Out().IsBackendReady && Out().IsBackendReady();
    if (ready) {
        platform::Debug::Log("Statistic: SetUserProperty " + std::string(name) + " : " + std::string(value));
        Send("SetUserProperty", Out().SetUserProperty, name, value);
    } else {
        platform::Debug::Log("Statistic: Property Not Ready " + std::string(name) + " : " + std::string(value));
        // The last value per name wins: "ua_network" set to "netA" and then "netB" before the
        // backend is up is sent once, as "netB". The map lives in memory and ends with the
        // component.
        pendingUserProperties_[std::string(name)] = std::string(value);
    }
}

void AFCampaignTracking::OnFirebaseInitSuccess() {
    // Sending from a local copy lets a property queued during the loop enter the member map
    // without disturbing the iteration. The clear is needed because a moved-from map has no
    // guaranteed content. Values go straight to the outlet, with no second readiness check that
    // could queue them again.
    auto kept = std::move(pendingUserProperties_);
    pendingUserProperties_.clear();
    for (const auto& [name, value] : kept) {
        platform::Debug::Log("Statistic: SetUserProperty " + name + " : " + value);
        Send("SetUserProperty", Out().SetUserProperty, std::string_view(name), std::string_view(value));
    }
}

// Takes the same path as real conversion data, so the entered values merge into an attribution
// already pending and a resolution is stored like any other. The checks repeat those of the normal
// path, where a refusal shows no tooltip.
void AFCampaignTracking::DevForceResolveCampaign(std::string_view network, std::string_view campaignName,
                                                 std::string_view campaignId) {
    using Config = CampaignSegmentConfig;
    if (CampaignSegmentService::IsResolved()) {
        platform::Debug::LogWarning("[CampaignSegment][DEV] Already resolved.");
        Tooltip("Already resolved.");
        return;
    }
    if (!FirebaseManager::IsRemoteConfigReady()) {
        platform::Debug::LogWarning("[CampaignSegment][DEV] Remote config not ready.");
        Tooltip("Remote config not ready.");
        return;
    }
    if (!Config::IsKnown(network) && !Config::IsKnown(campaignName) && !Config::IsKnown(campaignId)) {
        platform::Debug::LogWarning("[CampaignSegment][DEV] Attribution data is empty.");
        Tooltip("Enter network, campaign name, or campaign id.");
        return;
    }
    platform::Debug::Log("[CampaignSegment][DEV] Force resolve network: " + std::string(network) +
                         ", campaign: " + std::string(campaignName) + ", campaign id: " + std::string(campaignId));
    TryResolveCampaign(network, campaignName, campaignId);
    if (CampaignSegmentService::IsResolved()) {
        Tooltip("Resolved: id " + CampaignSegmentService::CurrentSegmentId() + " (" +
                CampaignSegmentService::CurrentSegmentName() + ")");
    } else if (pendingCampaignResolve_) {
        platform::Debug::LogWarning("[CampaignSegment][DEV] No rule matched and attribution is incomplete. Still pending.");
        Tooltip("No rule matched + unknown field(s) -> pending, not resolved.\nFill all 3 fields to see the default result.");
    }
}
