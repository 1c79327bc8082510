#pragma once
// Campaign segmentation by install attribution: a scene component with one live instance. The
// attribution service reports the media source (network), campaign name and campaign id; the
// remote rules ("all_campaign_info") map them to a segment, stored once and for good; the
// segment's script ("all_campaign_script") overrides chosen remote-value copies in the device
// store. The copies are rewritten by every fetch, so the script is applied again after each
// cycle from FirebaseManager::OnRemoteConfigFetchedForCampaign, before the features hear
// OnRemoteConfigFetched.
//
// Unresolved -> pending (in memory: waiting for remote values or for missing fields) -> resolved.
// Resolution happens at the first of: a rule match, a complete attribution once remote values are
// ready, or a won level 2 or later (the default segment "0" / "IAA" when nothing matches).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/services/attribution/AttributionService.h"
#include "remote_config/CampaignSegmentService.h"

class AFCampaignTracking : public platform::Behaviour {
  public:
    static constexpr const char* CampaignSegmentProperty = "user_scenario";
    static constexpr int32_t LevelEndSegment = 2;
    static constexpr const char* ReceivedConversionKey = "ReceivedAFConversionData";
    static constexpr const char* ReceivedTrackingCampaignKey = "ReceiveTrackingCampaign";
    static constexpr const char* AllCampaignInfoKey = "all_campaign_info";
    static constexpr const char* AllCampaignScriptKey = "all_campaign_script";

    struct CampaignAttributionData {
        std::string MediaSource;
        std::string CampaignName;
        std::string CampaignId;
    };

    // Where the tracker's analytics go. The defaults talk to the platform services directly: a
    // property or event sent while the analytics backend is not ready is refused there and logged
    // as a warning (properties are kept back by the tracker's own gate, events are not). Boot
    // points them at the backend bridge (SDKManager / FirebaseManager), which queues events.
    struct Outlets {
        std::function<bool()> IsBackendReady;
        std::function<void(std::string_view name, std::string_view value)> SetUserProperty;
        // Analytics event with no parameters.
        std::function<void(std::string_view name)> TrackEvent;
        // Attribution in-app event.
        std::function<void(std::string_view name, const platform::AttributionValues& values)> PushAttributionEvent;
    };
    static Outlets& Out();
    // Back to the defaults (tests).
    static void ResetOutlets();

    // Where the developer tool's answers show for this many seconds (the UI kit's tooltips lie
    // above remote config): the boot fills it (boot/wiring/Foundation.cpp). Unset, nothing shows.
    static inline std::function<void(const std::string& text, float seconds)> ShowTooltip;

    static AFCampaignTracking* Instance() { return instance_; }

    // The attribution service this component listens to; the platform's by default. Set before
    // the first frame; null makes the first frame log an error and track nothing.
    void SetAttributionService(platform::IAttributionService* service) { attribution_ = service; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A won level: from level 2 on an unresolved player is resolved (pending attribution matched
    // when remote values are ready, else the default segment).
    void OnLevelCompleted(int32_t completedLevel);
    // After a cloud restore: apply the stored segment's script and report it again.
    void RefreshAfterCloudSync();

    // Developer tool: resolve with these values (the one-argument form: network and name "unknown").
    void DevForceResolveCampaign(std::string_view network, std::string_view campaignName, std::string_view campaignId);
    void DevForceResolveCampaign(std::string_view campaignId) { DevForceResolveCampaign("unknown", "unknown", campaignId); }

    bool HasPendingResolve() const { return pendingCampaignResolve_; }
    const CampaignAttributionData& PendingAttribution() const { return pendingAttribution_; }

  private:
    void OnConversionData(const platform::AttributionValues& data, bool fromInstallRequest);
    void LogPayload(const platform::AttributionValues& data, bool fromInstallRequest) const;
    void TryResolveCampaign(std::string_view network, std::string_view campaignName, std::string_view campaignId);
    void TryResolvePending();
    // Matches the attribution against the rules (sending the once-per-install events on a match).
    std::optional<CampaignSegmentMatch> MatchRules(const CampaignAttributionData& attribution);
    void Finish(const CampaignSegmentMatch& match);
    void ApplyStoredSegmentScript();
    void ApplyScriptByKey(int32_t scriptKey);
    void OnRemoteConfigFetchedForCampaign(bool success);
    void OnFirebaseInitSuccess();
    void OnSegmentResolved(const CampaignSegmentMatch& match);
    void SetUserProperty(std::string_view name, std::string_view value);
    void Subscribe();
    static void ForgetRun();
    void Unsubscribe();

    platform::IAttributionService* attribution_ = nullptr;
    std::map<std::string, std::string> pendingUserProperties_;
    bool pendingCampaignResolve_ = false;
    CampaignAttributionData pendingAttribution_;
    bool subscribed_ = false;
    bool attributionSubscribed_ = false;
    platform::IAttributionService* subscribedAttribution_ = nullptr;

    static inline AFCampaignTracking* instance_ = nullptr;
};
