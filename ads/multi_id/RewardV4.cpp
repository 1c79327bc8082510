#include "ads/multi_id/RewardV4.h"

#include <exception>

#include "ads/MediationManager.h"
#include "ads/audio/OdeeoAds.h"
#include "ads/multi_id/AdControllerV4.h"
#include "ads/rules/AppsFlyerRewardedDisplayedEventPolicy.h"
#include "ads/startup/APSAdapterManager.h"
#include "ads/startup/AdsInitializationDiagnostics.h"
#include "analytics/Metricove.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"
#include "platform/text/Format.h"
#include "remote_config/CV_Data.h"
#include "remote_config/CV_Utils.h"
#include "remote_config/SDKManager.h"
#include "remote_config/UserSegmentData.h"

namespace NewSDKV4 {

namespace {
platform::IMediationService& Service() { return platform::Services::Mediation(); }
constexpr const char* kCallEvent = "maxsdk_ad_call_rewarded";
}  // namespace

void RewardV4::Update() {
    // The rewarded cooldown of interstitials counts from the close, also while another ad shows.
    if (_isInit) _timeRewardInterCooldown += platform::Time::deltaTime();
}

// ---- the mediation service ----

platform::FullscreenAdEvents& RewardV4::Events(platform::IMediationService& service) const {
    return service.RewardedEvents();
}
void RewardV4::SetUnitParameter(const std::string& adUnitId, const std::string& key, const std::string& value) {
    Service().SetRewardedAdExtraParameter(adUnitId, key, value);
}
void RewardV4::LoadUnit(const std::string& adUnitId) { Service().LoadRewardedAd(adUnitId); }
bool RewardV4::IsUnitReady(const std::string& adUnitId) const { return Service().IsRewardedAdReady(adUnitId); }
void RewardV4::RequestHeaderBid(const std::string& adUnitId) { APSAdapterManager::RequestRewardVideoAPS(adUnitId); }

// ---- show ----

void RewardV4::OnAdCallRewarded(bool isShow, double showTime) {
    LogFirebaseEvent(kCallEvent, {{"is_show", static_cast<int64_t>(isShow ? 1 : 0)}, {"show_time", showTime}});
}

void RewardV4::Fail() {
    InvokeCallback(false);
    OnAdCallRewarded(false, MillisecondsSinceCall());
}

void RewardV4::ShowRewarded(const std::string& placement, Completion callback) {
    _callback = std::move(callback);
    _currentPlacement = placement;
    _canReceiveReward = false;
    if (!_isInit || !_controller) {
        Fail();
        return;
    }
    SDKManager::PushAFEvent("af_rewarded_ad_eligible");
    const std::optional<AdIdV4> candidate = _controller->GetBestShowCandidate(AdPlacementV4::Reward);
    const std::string u = candidate ? GetAdUnitId(*candidate) : std::string();
    Metricove::PushAdTrigger("video_rewarded", AdPlatformType::Max, GetLoadedNetworkName(u), u, placement);
    if (!candidate) {
        CV_Utils::Log("[NewSDKV4] [Reward] Rewarded ad not ready");
        Fail();
        return;
    }
    if (u.empty()) {
        _controller->MarkNotReady(AdPlacementV4::Reward, *candidate);
        Fail();
        return;
    }
    UserSegmentData::LogWatchAdReward();
    MediationManager::ToggleIsShowingAds(true);
    TrackShown(u);
    _controller->OnAdStatus(AdPlacementV4::Reward, u);
    OdeeoAds::NotifyFullscreenAdOpened("RW " + GetLoadedNetworkName(u), false);
    Service().ShowRewardedAd(u, placement);
}

// ---- callbacks ----

void RewardV4::OnLoaded(const std::string& adUnitId, const platform::MediationAdInfo& info) {
    AdIdV4 adId = AdIdV4::Id3;
    if (!TryGetAdId(adUnitId, adId)) return;
    AdsInitializationDiagnostics::MarkRewardedLoadResult(true);
    SDKManager::PushAFEvent("af_rewarded_api_called");
    TrackLoadSuccess(adUnitId, adId, info);
    Metricove::PushAdRequest("video_rewarded", AdPlatformType::Max, info.networkName, _currentPlacement, true,
                             static_cast<float>(GetLoadTimeMs(adUnitId)));
    _controller->OnAdLoaded(AdPlacementV4::Reward, adId, info.revenue);
}

void RewardV4::OnLoadFailed(const std::string& adUnitId, const platform::MediationErrorInfo& error) {
    AdIdV4 adId = AdIdV4::Id3;
    if (!TryGetAdId(adUnitId, adId)) return;
    AdsInitializationDiagnostics::MarkRewardedLoadResult(false, error.message);
    Metricove::PushAdRequest("video_rewarded", AdPlatformType::Max, "", _currentPlacement, false,
                             static_cast<float>(GetLoadTimeMs(adUnitId)));
    _controller->OnAdLoadFailed(AdPlacementV4::Reward, adId);
}

void RewardV4::OnDisplayed(const std::string& adUnitId, const platform::MediationAdInfo& /*info*/) {
    AdIdV4 adId = AdIdV4::Id3;
    if (!TryGetAdId(adUnitId, adId)) return;
    OnAdCallRewarded(true, MillisecondsSinceCall());
    SDKManager::PushAFEvent("af_rewarded_ad_displayed");
    const int32_t count = CV_Data::AFRewardedDisplayedTime() + 1;
    CV_Data::SetAFRewardedDisplayedTime(count);
    CV_Utils::Log(platform::Format("ads rewarded displayed count {0}", count));
    if (AppsFlyerRewardedDisplayedEventPolicy::ShouldSend(count))
        SDKManager::PushAFEvent(AppsFlyerRewardedDisplayedEventPolicy::GetEventName(count));
    MediationManager::IsSkipResumeAds = true;
}

void RewardV4::OnDisplayFailed(const std::string& adUnitId, const platform::MediationErrorInfo& /*error*/,
                               const platform::MediationAdInfo& info) {
    OdeeoAds::NotifyFullscreenAdClosed("RW displayfail " + info.networkName);
    AdIdV4 adId = AdIdV4::Id3;
    if (!TryGetAdId(adUnitId, adId)) return;
    OnAdCallRewarded(false, MillisecondsSinceCall());
    InvokeCallback(false);
    MediationManager::ToggleIsShowingAds(false);
    _controller->OnAdDisplayFailed(AdPlacementV4::Reward, adId);
}

void RewardV4::OnClicked(const std::string& /*adUnitId*/, const platform::MediationAdInfo& info) {
    OdeeoAds::NotifyAdClickedOrExpanded("RW click " + info.networkName);
}

void RewardV4::OnReceivedReward(const std::string& adUnitId, const platform::MediationReward& /*reward*/,
                                const platform::MediationAdInfo& /*info*/) {
    AdIdV4 adId = AdIdV4::Id3;
    if (!TryGetAdId(adUnitId, adId)) return;
    // Only a reward granted while a show is pending counts; one after the close changes nothing.
    if (_callback) _canReceiveReward = true;
}

void RewardV4::OnHidden(const std::string& adUnitId, const platform::MediationAdInfo& info) {
    OdeeoAds::NotifyAdCollapsed("RW hidden " + info.networkName);
    OdeeoAds::NotifyFullscreenAdClosed("RW " + info.networkName);
    AdIdV4 adId = AdIdV4::Id3;
    if (!TryGetAdId(adUnitId, adId)) return;
    MediationManager::ToggleIsShowingAds(false);
    _controller->OnAdHidden(AdPlacementV4::Reward, adId);
    const bool rewarded = _canReceiveReward;
    _canReceiveReward = false;
    try {
        InvokeCallback(rewarded);
    } catch (const std::exception& error) {
        platform::Debug::LogWarning(platform::Format("[NewSDKV4] [Reward] Exception in callback: {0}", error.what()));
    }
    _timeRewardInterCooldown = 0;
}

}  // namespace NewSDKV4
