/*
 * Runs one interstitial show from the pacing checks to the closing callback, and passes the
 * mediation service's load and display events on to the controller. ShowInterstitial stores the
 * caller's callback, lets the controller pick an id and hands that id's ad unit to the service;
 * the result arrives later in OnDisplayed, OnDisplayFailed and OnHidden. Those handlers depend on
 * the swap and ad-break flags left by the show call. They translate the ad-unit id back to its
 * slot before the controller hears of the event.
 */
#include "ads/multi_id/InterV4.h"

#include <algorithm>
#include <exception>

#include "ads/MediationManager.h"
#include "ads/audio/OdeeoAds.h"
#include "ads/multi_id/AdControllerV4.h"
#include "ads/rules/AdsIntervalResolver.h"
#include "ads/rules/NoAdsPromptService.h"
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
constexpr const char* kCallEvent = "maxsdk_ad_call_inter";
}  // namespace

// Time before initialisation is not counted either, so the first interval starts from there.
void InterV4::Update() {
    // The interval counts play between ads: not while any full-screen ad is up.
    if (_isInit && !MediationManager::IsShowingAds) _timeInter += platform::Time::deltaTime();
}

// ---- the mediation service ----

platform::FullscreenAdEvents& InterV4::Events(platform::IMediationService& service) const {
    return service.InterstitialEvents();
}
void InterV4::SetUnitParameter(const std::string& adUnitId, const std::string& key, const std::string& value) {
    Service().SetInterstitialExtraParameter(adUnitId, key, value);
}
void InterV4::LoadUnit(const std::string& adUnitId) { Service().LoadInterstitial(adUnitId); }
bool InterV4::IsUnitReady(const std::string& adUnitId) const { return Service().IsInterstitialReady(adUnitId); }
void InterV4::RequestHeaderBid(const std::string& adUnitId) { APSAdapterManager::RequestInterstitialAPS(adUnitId); }

// ---- pacing ----

float InterV4::GetAdsInterval(int32_t currentLevel) const {
    return static_cast<float>(AdsIntervalResolver::GetCurrentInterval(currentLevel));
}
bool InterV4::IsReachInterval(int32_t currentLevel) const { return _timeInter >= GetAdsInterval(currentLevel); }
float InterV4::GetInterstitialCooldownRemaining(int32_t currentLevel) const {
    // Clamped at 0 once the interval has passed: 30 seconds with 42 elapsed leaves 0, not -12.
    return std::max(0.0f, GetAdsInterval(currentLevel) - _timeInter);
}
// Without a controller the elapsed time counts as 0, so the cooldown is reached only when its
// configured value is 0 or less.
bool InterV4::IsRewardInterCooldownReached() const {
    const float elapsed = _controller ? _controller->TimeRewardInterCooldown() : 0.0f;
    return elapsed >= static_cast<float>(CV_Data::GetIntData(RewardInterCooldownKey));
}
float InterV4::GetRewardInterstitialCooldownRemaining() const {
    const float elapsed = _controller ? _controller->TimeRewardInterCooldown() : 0.0f;
    return std::max(0.0f, static_cast<float>(CV_Data::GetIntData(RewardInterCooldownKey)) - elapsed);
}

// ---- show ----

void InterV4::OnAdCallInter(bool isShow, double showTime) {
    LogFirebaseEvent(kCallEvent, {{"is_show", static_cast<int64_t>(isShow ? 1 : 0)}, {"show_time", showTime}});
}

// For refusals before the ad is handed to the service: the full-screen flag is not yet raised at
// that point, so there is nothing to lower here.
void InterV4::Fail() {
    InvokeCallback(false);
    OnAdCallInter(false, MillisecondsSinceCall());
}

void InterV4::ShowInterstitial(const std::string& placement, bool isResume, Completion callback, bool isSwapRw,
                               int32_t currentLevel, bool isAdsBreak) {
    // Stored before the first check, because Fail answers through _callback and must reach this
    // caller.
    _callback = std::move(callback);
    _currentPlacement = placement;
    _isSwapRw = isSwapRw;
    // Everything below dereferences _controller, so this check has to stay first.
    if (!_isInit || !_controller) {
        Fail();
        return;
    }

    const char* eligible = "af_rewarded_ad_eligible";
    // A swap or an ad break skips both waits, while a resume skips only the interval and still
    // obeys the rewarded cooldown. With an interval of 30 and 20 seconds elapsed, a normal show is
    // refused with 10 left, but a resume goes on to the cooldown check.
    if (!isSwapRw) {
        if (!isAdsBreak) {
            const float interval = GetAdsInterval(currentLevel);
            if (_timeInter < interval && !isResume) {
                CV_Utils::Log("[NewSDKV4] [Inter] threshold not reached " +
                              platform::Format("{0} sec left", interval - _timeInter));
                Fail();
                return;
            }
            if (!IsRewardInterCooldownReached()) {
                const float left = static_cast<float>(CV_Data::GetIntData(RewardInterCooldownKey)) -
                                   _controller->TimeRewardInterCooldown();
                CV_Utils::Log("[NewSDKV4] [Inter] reward inter cooldown not reached " +
                              platform::Format("{0} sec left", left));
                Fail();
                return;
            }
        }
        eligible = "af_inters_ad_eligible";
    }

    // Sent once pacing allows the show, even if no ad turns out to be ready. Only a swap counts as
    // rewarded; an ad break counts as an interstitial.
    SDKManager::PushAFEvent(eligible);
    _controller->CheckOverloadIds(AdPlacementV4::Inter);
    const std::optional<AdIdV4> candidate = _controller->GetBestShowCandidate(AdPlacementV4::Inter);
    const std::string u = candidate ? GetAdUnitId(*candidate) : std::string();
    // Pushed before the candidate is checked, so a trigger with nothing ready is also reported,
    // with an empty ad-unit id.
    Metricove::PushAdTrigger(isAdsBreak ? "ads_break" : "interstitial", AdPlatformType::Max, GetLoadedNetworkName(u), u,
                             placement);
    if (!candidate) {
        CV_Utils::Log("[NewSDKV4] [Inter] Interstitial ad not ready");
        Fail();
        return;
    }
    // An id without a configured ad unit cannot be shown; the controller is told it is not ready
    // before the caller gets its failure.
    if (u.empty()) {
        _controller->MarkNotReady(AdPlacementV4::Inter, *candidate);
        Fail();
        return;
    }

    // Cleared for each accepted show, so OnDisplayed can record this one once.
    _hasRecordedCurrentDisplay = false;
    _isAdsBreak = isAdsBreak;
    if (isSwapRw) UserSegmentData::LogWatchAdReward();
    // Raised before the service call, and lowered again by OnDisplayFailed or OnHidden. Leaving it
    // raised would keep Update from counting the interval.
    MediationManager::ToggleIsShowingAds(true);
    TrackShown(u);
    _controller->OnAdStatus(AdPlacementV4::Inter, u);
    const std::string network = GetLoadedNetworkName(u);
    OdeeoAds::NotifyFullscreenAdOpened(
        "INT " + network + (isSwapRw ? " replace_reward" : (isAdsBreak ? " ads_break" : "")), false);
    Service().ShowInterstitial(u, placement);
}

// ---- callbacks ----

void InterV4::OnLoaded(const std::string& adUnitId, const platform::MediationAdInfo& info) {
    AdIdV4 adId = AdIdV4::Id3;
    // An ad unit that belongs to no interstitial slot stops here, before anything is reported; the
    // starting value Id3 is then never used.
    if (!TryGetAdId(adUnitId, adId)) return;
    AdsInitializationDiagnostics::MarkInterstitialLoadResult(true);
    SDKManager::PushAFEvent("af_inters_api_called");
    TrackLoadSuccess(adUnitId, adId, info);
    Metricove::PushAdRequest("interstitial", AdPlatformType::Max, info.networkName, _currentPlacement, true,
                             static_cast<float>(GetLoadTimeMs(adUnitId)));
    _controller->OnAdLoaded(AdPlacementV4::Inter, adId, info.revenue);
}

void InterV4::OnLoadFailed(const std::string& adUnitId, const platform::MediationErrorInfo& error) {
    AdIdV4 adId = AdIdV4::Id3;
    if (!TryGetAdId(adUnitId, adId)) return;
    AdsInitializationDiagnostics::MarkInterstitialLoadResult(false, error.message);
    // No network filled the request, so the network name is left empty.
    Metricove::PushAdRequest("interstitial", AdPlatformType::Max, "", _currentPlacement, false,
                             static_cast<float>(GetLoadTimeMs(adUnitId)));
    _controller->OnAdLoadFailed(AdPlacementV4::Inter, adId);
}

void InterV4::OnDisplayed(const std::string& adUnitId, const platform::MediationAdInfo& /*info*/) {
    AdIdV4 adId = AdIdV4::Id3;
    if (!TryGetAdId(adUnitId, adId)) return;
    OnAdCallInter(true, MillisecondsSinceCall());
    // A swap is reported as a rewarded display and leaves the interstitial count and the no-ads
    // prompt record untouched.
    if (_isSwapRw) {
        SDKManager::PushAFEvent("af_rewarded_ad_displayed");
    } else {
        SDKManager::PushAFEvent("af_inters_displayed");
        const int32_t count = CV_Data::AFInterDisplayedTime() + 1;
        CV_Data::SetAFInterDisplayedTime(count);
        CV_Utils::Log(platform::Format("ads inters displayed count {0}", count));
        // The first twenty displays also get a numbered event: a stored count of 4 becomes 5 and
        // sends af_inters_displayed_5, while the 21st sends only the general event.
        if (count >= 1 && count <= 20) SDKManager::PushAFEvent("af_inters_displayed_" + std::to_string(count));
        // Ad breaks are not recorded as normal interstitials, and the flag stops a repeated
        // display event from recording the same show twice.
        if (!_isAdsBreak && !_hasRecordedCurrentDisplay) {
            _hasRecordedCurrentDisplay = true;
            NoAdsPromptService::RecordNormalInterstitialDisplayed();
        }
    }
    MediationManager::IsSkipResumeAds = true;
}

void InterV4::OnDisplayFailed(const std::string& adUnitId, const platform::MediationErrorInfo& /*error*/,
                              const platform::MediationAdInfo& info) {
    // Sent before the id lookup, so the close notice goes out even for an ad unit that matches no
    // slot.
    OdeeoAds::NotifyFullscreenAdClosed("INT displayfail " + info.networkName);
    AdIdV4 adId = AdIdV4::Id3;
    if (!TryGetAdId(adUnitId, adId)) return;
    OnAdCallInter(false, MillisecondsSinceCall());
    // The interval is not restarted on this path: _timeInter keeps its value, since no
    // interstitial was seen.
    InvokeCallback(false);
    MediationManager::ToggleIsShowingAds(false);
    _controller->OnAdDisplayFailed(AdPlacementV4::Inter, adId);
}

void InterV4::OnClicked(const std::string& /*adUnitId*/, const platform::MediationAdInfo& info) {
    OdeeoAds::NotifyAdClickedOrExpanded("INT click " + info.networkName);
}

void InterV4::OnHidden(const std::string& adUnitId, const platform::MediationAdInfo& info) {
    OdeeoAds::NotifyAdCollapsed("INT hidden " + info.networkName);
    OdeeoAds::NotifyFullscreenAdClosed("INT " + info.networkName + (_isAdsBreak ? " ads_break" : ""));
    // Uses the flag set by the show call, because the event itself does not tell an ad break from
    // another interstitial.
    if (_isAdsBreak) OdeeoAds::NotifyAdBreakClosed();
    AdIdV4 adId = AdIdV4::Id3;
    if (!TryGetAdId(adUnitId, adId)) return;
    // An interstitial shown in place of a rewarded video does not restart the interval.
    if (!_isSwapRw) _timeInter = 0;
    MediationManager::ToggleIsShowingAds(false);
    _controller->OnAdHidden(AdPlacementV4::Inter, adId);
    // Success is reported at closing, not at display. The callback comes last, so the flag is down
    // and the controller already informed when it runs, and a std::exception thrown by it is
    // logged here instead of reaching the service's event code.
    try {
        InvokeCallback(true);
    } catch (const std::exception& error) {
        platform::Debug::LogWarning(platform::Format("[NewSDKV4] [Inter] Exception in callback: {0}", error.what()));
    }
}

}  // namespace NewSDKV4
