#pragma once
// What the two multi-id placement units share: the requests to the mediation service for the four
// ad-unit ids of one placement (the bid carried in the extra request parameter named by the ads
// key), the per ad-unit id record of the last request and fill, the "maxsdk_ad_request" and
// "maxsdk_ad_load_success" events, and the show completion. InterV4 and RewardV4 add their format,
// their pacing and their show.
//
// Main thread only; the mediation service's callbacks arrive there.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ads/multi_id/AdPlacementModuleV4.h"
#include "ads/multi_id/AdTypesV4.h"
#include "platform/engine/Component.h"
#include "platform/services/ads/MediationService.h"
#include "platform/services/analytics/AnalyticsService.h"

namespace NewSDKV4 {

class AdUnitBaseV4 : public platform::Behaviour, public AdPlacementModuleV4 {
  public:
    using Completion = std::function<void(bool)>;
    static constexpr const char* DisableAutoRetriesKey = "disable_auto_retries";
    static constexpr const char* AdPlatformName = "AppLovin";

    // ---- AdPlacementModuleV4 ----
    void Initialize(AdControllerV4* controller, const std::string& bidExtraKey) override;
    void LoadDefault() override;
    void LoadWithoutFloor(AdIdV4 adId, bool requestAps) override;
    void LoadWithBid(AdIdV4 adId, float bidEcpm) override;
    bool IsReady(AdIdV4 adId) const override;
    double GetRequestedEcpm(const std::string& adUnitId) const override;
    void SetTimeCall(float timeCall) override { _timeCall = timeCall; }

    bool IsInitialized() const { return _isInit; }
    const std::string& CurrentPlacement() const { return _currentPlacement; }

    // The name the bid goes under now: the ads key when the key holder has one (a key that
    // arrives after Initialize is taken up), else the key given to Initialize; empty while no key
    // is known, and then no bid parameter is sent at all.
    std::string BidExtraKey() const;

    // ---- per ad-unit id record (empty text / 0 when nothing is recorded) ----
    std::string GetAdUnitId(AdIdV4 adId) const;
    std::string GetLoadedNetworkName(const std::string& adUnitId) const;
    std::string GetRequestTimestamp(const std::string& adUnitId) const;
    std::string GetSuccessTimestamp(const std::string& adUnitId) const;
    int32_t GetLoadSuccessRetryCount(const std::string& adUnitId) const;
    double GetLoadTimeMs(const std::string& adUnitId) const;
    bool HasFloorApplied(const std::string& adUnitId) const { return _floorAppliedAdUnitIds.count(adUnitId) > 0; }
    // UTC now as "yyyy-MM-dd HH:mm:ss".
    static std::string GetEventTimestamp();
    // A float as culture-independent general text with a point ("0" for 0, "1.5", "0.96").
    static std::string FormatBid(float bid);

    // Through the controller while it exists (queued until the backend is ready), else straight to
    // a ready backend, else dropped.
    void LogFirebaseEvent(const std::string& eventName, const std::vector<platform::AnalyticsParameter>& parameters);

    void OnDestroy() override;

  protected:
    // ---- what each format fills in ----
    virtual const char* RequestFormatName() const = 0;  // "INTER" / "REWARDED"
    virtual const char* LogTag() const = 0;              // "[NewSDKV4] [Inter]" / "[NewSDKV4] [Reward]"
    virtual platform::FullscreenAdEvents& Events(platform::IMediationService& service) const = 0;
    virtual void SetUnitParameter(const std::string& adUnitId, const std::string& key, const std::string& value) = 0;
    virtual void LoadUnit(const std::string& adUnitId) = 0;
    virtual bool IsUnitReady(const std::string& adUnitId) const = 0;
    virtual void RequestHeaderBid(const std::string& adUnitId) = 0;
    virtual void OnLoaded(const std::string& adUnitId, const platform::MediationAdInfo& info) = 0;
    virtual void OnLoadFailed(const std::string& adUnitId, const platform::MediationErrorInfo& error) = 0;
    virtual void OnDisplayed(const std::string& adUnitId, const platform::MediationAdInfo& info) = 0;
    virtual void OnDisplayFailed(const std::string& adUnitId, const platform::MediationErrorInfo& error,
                                 const platform::MediationAdInfo& info) = 0;
    virtual void OnClicked(const std::string& adUnitId, const platform::MediationAdInfo& info) = 0;
    virtual void OnHidden(const std::string& adUnitId, const platform::MediationAdInfo& info) = 0;
    virtual void OnReceivedReward(const std::string&, const platform::MediationReward&,
                                  const platform::MediationAdInfo&) {}

    // The pair of one of this placement's four ad-unit ids; false for a foreign id.
    bool TryGetAdId(const std::string& adUnitId, AdIdV4& adId) const;
    void TrackRequest(const std::string& adUnitId, double requestedEcpm);
    void DisableAutoRetry(AdIdV4 adId);
    // Records the fill and sends "maxsdk_ad_load_success" (call before the controller hears).
    void TrackLoadSuccess(const std::string& adUnitId, AdIdV4 adId, const platform::MediationAdInfo& info);
    // Calls the stored completion once, then forgets it.
    void InvokeCallback(bool success);
    // Milliseconds of real time since the show was asked for.
    double MillisecondsSinceCall() const;
    // Records the shown ad's request in the controller (for "maxsdk_ad_impression").
    void TrackShown(const std::string& adUnitId);

    AdControllerV4* _controller = nullptr;
    std::string _bidExtraKey;
    bool _isInit = false;
    Completion _callback;
    std::string _currentPlacement = "game_open";
    std::map<std::string, float> _loadStartTimeByAdUnitId;
    std::map<std::string, std::string> _requestTimestampByAdUnitId;
    std::map<std::string, std::string> _successTimestampByAdUnitId;
    std::map<std::string, int32_t> _loadSuccessRetryCountByAdUnitId;
    std::map<std::string, std::string> _networkNameByAdUnitId;
    std::map<std::string, double> _requestedEcpmByAdUnitId;
    std::set<std::string> _floorAppliedAdUnitIds;
    // The key each applied bid went under, so a new key does not leave a bid behind the old one.
    std::map<std::string, std::string> _floorKeyByAdUnitId;
    float _timeCall = 0;

  private:
    void Subscribe();
    void Unsubscribe();
    // Sets the bid parameter of one ad-unit id under the current key ("0" clears a bid); nothing
    // without a key.
    void SetBidParameter(const std::string& adUnitId, const std::string& value, bool applied);
    platform::IMediationService* _subscribed = nullptr;
    std::vector<uint64_t> _subscriptions;
};

}  // namespace NewSDKV4
