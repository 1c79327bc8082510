/*
 * Loads interstitials through a list of ad unit ids, one tier at a time, and shows them for three
 * kinds of request: normal, ads break and in place of a rewarded ad. Initialisation subscribes to
 * the mediation events and starts the first load; after that the callbacks drive the unit, with a
 * failed load moving the walk on and a closed or refused ad starting the next load. A show stores
 * its completion and flags first, and the callbacks read them to decide what to report, whether
 * pacing restarts and which completion to answer. One show may be pending at a time.
 */
#include "ads/Interstitials.h"

#include <algorithm>
#include <utility>

#include "ads/MediationManager.h"
#include "ads/Rewarded.h"
#include "ads/audio/OdeeoAds.h"
#include "ads/rules/AdsIntervalResolver.h"
#include "ads/rules/NoAdsPromptService.h"
#include "ads/startup/APSAdapterManager.h"
#include "ads/startup/AdsInitializationDiagnostics.h"
#include "analytics/Metricove.h"
#include "ads/AdFormatNames.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"
#include "platform/text/Format.h"
#include "remote_config/CV_Data.h"
#include "remote_config/CV_Utils.h"
#include "remote_config/SDKManager.h"
#include "remote_config/UserSegmentData.h"

namespace {

constexpr const char* kFormat = "interstitial";

platform::IMediationService& Service() { return platform::Services::Mediation(); }

void Info(const std::string& message) { CV_Utils::Log(message); }

// Takes the completion out before calling it, so that a completion which asks for the next ad
// finds no show pending.
void Complete(std::function<void(bool)>& slot, bool value) {
    auto callBack = std::move(slot);
    // A moved-from std::function has an unspecified content, so the slot is emptied explicitly
    // before the callback runs.
    slot = nullptr;
    if (callBack) callBack(value);
}

// Takes a start in seconds of real time: a start of 12.5 read at 14.0 gives 1500.
float MillisecondsSince(float start) { return (platform::Time::realtimeSinceStartup() - start) * 1000.0f; }

}  // namespace

void Interstitials::Awake() {
    // The delayed retry is started and cancelled by this name, so it is registered before a load
    // can fail.
    RegisterInvokable(ResetToHighAndLoadName, [this] { ResetToHighAndLoad(); });
}

void Interstitials::Update() {
    // The time since the last interstitial starts at initialisation, so the first normal show also
    // waits out the interval. OnAdHidden sets it back to 0.
    if (isInit_) timeInter_ += platform::Time::deltaTime();
}

void Interstitials::OnDestroy() {
    // Ends a waiting retry as well as the callbacks, so neither reaches the unit once it is
    // destroyed.
    CancelInvoke();
    Unsubscribe();
}

void Interstitials::InitializeInterstitialAds(Rewarded* rewardAd) {
    if (isInit_) return;  // the callbacks are registered once per unit
    rewardAd_ = rewardAd;
    // A manager on the same object is preferred to the global instance. With neither, the id list
    // is empty and initialisation stops below.
    MediationManager* manager = GetComponent<MediationManager>();
    if (!manager) manager = MediationManager::Instance();
    tiers_.ids = manager ? manager->LIST_INTERSTITIAL_ID : std::vector<std::string>{};
    tiers_.tier = 0;
    // Returns before subscribing and with isInit_ still false, so a later call can try again with
    // a filled list.
    if (tiers_.ids.empty()) {
        CV_Utils::Log("[Interstitials] Ad Unit ID empty, aborting init", platform::LogType::Warning);
        AdsInitializationDiagnostics::MarkInterstitialInitialized(false, "Ad Unit ID empty");
        return;
    }
    // The handlers are in place before the first Load, so its answer cannot be missed.
    Subscribe();
    std::string joined;
    for (const auto& id : tiers_.ids) joined += (joined.empty() ? "" : ", ") + id;
    Info("[Interstitials] Initialized with tiers: " + joined);
    isInit_ = true;
    AdsInitializationDiagnostics::MarkInterstitialInitialized(true);

    // The tier walk below does the retrying; the service's own retries would load behind its back.
    Info("[Interstitials] DisableAutoRetries");
    std::vector<std::string> retryIds = tiers_.ids;
    // The APS id is not part of the tier list but gets the same setting; an empty one is skipped
    // in the loop.
    retryIds.push_back(APSAdapterManager::InterstitialId());
    for (const auto& id : retryIds) {
        if (!id.empty()) Service().SetInterstitialExtraParameter(id, "disable_auto_retries", "true");
    }
    Load();
}

void Interstitials::Subscribe() {
    auto& service = Service();
    auto& events = service.InterstitialEvents();
    events.onAdLoaded.Add(this, &Interstitials::OnAdLoaded);
    events.onAdLoadFailed.Add(this, &Interstitials::OnAdLoadFailed);
    events.onAdDisplayed.Add(this, &Interstitials::OnAdDisplayed);
    events.onAdClicked.Add(this, &Interstitials::OnAdClicked);
    events.onAdHidden.Add(this, &Interstitials::OnAdHidden);
    events.onAdRevenuePaid.Add(this, &Interstitials::OnAdRevenuePaid);
    events.onAdDisplayFailed.Add(this, &Interstitials::OnAdDisplayFailed);
    subscribed_ = &service;
}

void Interstitials::Unsubscribe() {
    if (!subscribed_) return;
    // The service may have been replaced since Subscribe. The kept pointer is then only compared,
    // not followed, because the old object may be gone.
    if (&Service() == subscribed_) {
        auto& events = subscribed_->InterstitialEvents();
        events.onAdLoaded.Remove(this, &Interstitials::OnAdLoaded);
        events.onAdLoadFailed.Remove(this, &Interstitials::OnAdLoadFailed);
        events.onAdDisplayed.Remove(this, &Interstitials::OnAdDisplayed);
        events.onAdClicked.Remove(this, &Interstitials::OnAdClicked);
        events.onAdHidden.Remove(this, &Interstitials::OnAdHidden);
        events.onAdRevenuePaid.Remove(this, &Interstitials::OnAdRevenuePaid);
        events.onAdDisplayFailed.Remove(this, &Interstitials::OnAdDisplayFailed);
    }
    subscribed_ = nullptr;
}

// Every callback asks this first, so events for ad units outside the tier list leave the state
// alone.
bool Interstitials::IsOwnId(const std::string& adUnitId) const { return tiers_.Contains(adUnitId); }

// ---- loading

void Interstitials::Load() {
    loadedAdInfo_.reset();
    timeStartLoad_ = platform::Time::realtimeSinceStartup();
    APSAdapterManager::RequestInterstitialAPS();
    const std::string& id = tiers_.Current();
    Info(platform::Format("[Interstitials] Loading Tier {0} ID: {1}", tiers_.tier, id));
    Service().LoadInterstitial(id);
    // A unit that still holds an ad (a display refused while another ad was up) answers no new
    // load; keep what it holds so the source and revenue of the ready ad stay known.
    if (Service().IsInterstitialReady(id)) loadedAdInfo_ = Service().GetInterstitialAdInfo(id);
}

void Interstitials::ResetToHighAndLoad() {
    Info("[Interstitials] Resetting to High tier and loading");
    // Only the tier goes back: retryAttempt carries over to the new walk and is cleared when the
    // current tier loads.
    tiers_.tier = 0;
    Load();
}

void Interstitials::OnAdLoaded(const std::string& adUnitId, const platform::MediationAdInfo& info) {
    if (!IsOwnId(adUnitId)) return;
    Info(platform::Format("[Interstitials] Loaded Tier {0} ID: {1}", tiers_.tier, adUnitId));
    AdsInitializationDiagnostics::MarkInterstitialLoadResult(true);
    // Sent for the first loaded ad of this unit only. The status tells whether several tiers are
    // configured: three ids give "success", a single id gives "fail".
    if (!isPushedLoadAdConfigEvent_) {
        isPushedLoadAdConfigEvent_ = true;
        SDKManager::AddTrackingEvent("load_ad_config", {{"status", std::string(tiers_.ids.size() > 1 ? "success" : "fail")},
                                                        {"ad_format", std::string(kFormat)}});
    }
    // A late answer for a tier the walk has left (a network restore went back to the top) is
    // not the ad the current tier holds.
    if (adUnitId == tiers_.Current()) {
        loadedAdInfo_ = info;
        tiers_.retryAttempt = 0;
    }
    SDKManager::PushAFEvent("af_inters_api_called");
    // Tiers are reported from 1, so index 0 goes out as 1. The placement is that of the last
    // started show, as a load has none of its own.
    Metricove::PushAdRequest(kFormat, AdPlatformType::Max, info.networkName, currentPlacement_, true,
                             MillisecondsSince(timeStartLoad_), tiers_.tier + 1);
}

void Interstitials::OnAdLoadFailed(const std::string& adUnitId, const platform::MediationErrorInfo& error) {
    if (!IsOwnId(adUnitId)) return;
    Info(platform::Format("[Interstitials] Load failed Tier {0} ID: {1}, error: {2}", tiers_.tier, adUnitId,
                          error.message));
    AdsInitializationDiagnostics::MarkInterstitialLoadResult(false, error.message);
    Metricove::PushAdRequest(kFormat, AdPlatformType::Max, "", currentPlacement_, false,
                             MillisecondsSince(timeStartLoad_), tiers_.tier + 1);
    // Only the current tier's answer moves the walk: a stale one would start a second walk.
    if (adUnitId != tiers_.Current()) return;
    // While StepDown finds a lower tier, that one is requested at once. When it answers false, the
    // lowest tier has failed too and the walk starts again from tier 0 after a delay.
    if (tiers_.StepDown()) {
        Info(platform::Format("[Interstitials] Switching to Tier {0}", tiers_.tier));
        Load();
        return;
    }
    const int32_t delay = tiers_.NextRetryDelaySeconds();
    Info(platform::Format("[Interstitials] Reached lowest tier, retry #{0} after {1}s", tiers_.retryAttempt, delay));
    // Cancelling first leaves one timer waiting, so two walks cannot run side by side.
    CancelInvoke(ResetToHighAndLoadName);
    Invoke(ResetToHighAndLoadName, static_cast<float>(delay));
}

void Interstitials::HandleNetworkRestored() {
    if (!isInit_ || tiers_.ids.empty()) return;
    // The waiting retry would otherwise fire later and reset a walk that this method has already
    // restarted.
    CancelInvoke(ResetToHighAndLoadName);
    tiers_.ResetToTop();
    if (Service().IsInterstitialReady(tiers_.Current())) return;
    Info("[Interstitials] Network restored, loading immediately");
    Load();
}

// ---- readiness and pacing

bool Interstitials::IsInterstitialReady() {
    if (!isInit_) {
        Info("[Interstitials] Not initialized, returning false");
        return false;
    }
    const std::string& id = tiers_.Current();
    if (id.empty()) {
        CV_Utils::Log("[Interstitials] ad unit id is null", platform::LogType::Error);
        return false;
    }
    return Service().IsInterstitialReady(id);
}

bool Interstitials::IsInterstitialSdkReady() const {
    if (!isInit_ || tiers_.Current().empty()) return false;
    return Service().IsInterstitialReady(tiers_.Current());
}

// Applies the pacing of a normal show without starting one. With an interval of 60 and 45 seconds
// counted, it answers false before the service is asked.
bool Interstitials::CanShowInterstitialCondition(int32_t currentLevel) {
    if (!isInit_) return false;
    if (timeInter_ < static_cast<float>(AdsIntervalResolver::GetCurrentInterval(currentLevel))) return false;
    if (RewardInterstitialCooldownElapsed() < static_cast<float>(RewardInterstitialCooldownThreshold())) return false;
    return IsInterstitialReady();
}

float Interstitials::GetInterstitialCooldownRemaining(int32_t currentLevel) const {
    // An interval of 60 with 45 seconds counted leaves 15; with 75 counted the result is held at
    // 0.
    return std::max(0.0f, static_cast<float>(AdsIntervalResolver::GetCurrentInterval(currentLevel)) - timeInter_);
}

float Interstitials::RewardInterstitialCooldownElapsed() const {
    // Without a Rewarded unit the elapsed time counts as 0, so the cooldown is met only when its
    // threshold is 0.
    return rewardAd_ ? std::max(0.0f, rewardAd_->TimeRewardInterCooldown()) : 0.0f;
}

int32_t Interstitials::RewardInterstitialCooldownThreshold() {
    // A negative remote value becomes 0, which switches the cooldown off, since the elapsed time
    // is never below 0.
    return std::max(0, CV_Data::GetIntData(RewardInterCooldownKey));
}

float Interstitials::GetRewardInterstitialCooldownRemaining() const {
    return std::max(0.0f, static_cast<float>(RewardInterstitialCooldownThreshold()) - RewardInterstitialCooldownElapsed());
}

std::string Interstitials::GetLoadedAdSource(const std::string& adUnitId) const {
    // The kept info may belong to another id; the source is then empty rather than that of a
    // different ad.
    return loadedAdInfo_ && loadedAdInfo_->adUnitIdentifier == adUnitId ? loadedAdInfo_->networkName : std::string();
}

std::string Interstitials::GetLoadedAdUnitName(const std::string& adUnitId) const {
    return loadedAdInfo_ && !loadedAdInfo_->adUnitIdentifier.empty() ? loadedAdInfo_->adUnitIdentifier : adUnitId;
}

// ---- showing

bool Interstitials::RefuseWhilePending(Completion& callBack) {
    if (!HasPendingShow()) return false;
    Info("[Interstitials] A show is already pending, refusing this one");
    Complete(callBack, false);
    return true;
}

bool Interstitials::AnnounceShow(const std::string& placement, const char* afEligibleEvent, const char* triggerFormat) {
    const std::string& id = tiers_.Current();
    // The eligible event and the trigger go out before readiness is known, so they also count
    // requests that end without an ad.
    SDKManager::PushAFEvent(afEligibleEvent);
    Metricove::PushAdTrigger(triggerFormat, AdPlatformType::Max, GetLoadedAdSource(id), GetLoadedAdUnitName(id),
                             placement);
    const bool ready = Service().IsInterstitialReady(id);
    Info(platform::Format("[Interstitials] Show Tier {0} ID: {1}, ready: {2}", tiers_.tier, id, ready));
    return ready;
}

void Interstitials::StartShow(const std::string& placement, const std::string& audioSuffix) {
    const std::string& id = tiers_.Current();
    // The placement, the display flag and the start time are set before the service is called,
    // because the callbacks of this show read them.
    currentPlacement_ = placement;
    hasRecordedCurrentDisplay_ = false;
    timeStartShowAds_ = platform::Time::realtimeSinceStartup();
    MediationManager::ToggleIsShowingAds(true);
    // The suffix marks the kind of show for the audio ads: a source "X" in an ads break is passed
    // as "INT X ads_break".
    OdeeoAds::NotifyFullscreenAdOpened("INT " + GetLoadedAdSource(id) + audioSuffix, false);
    Service().ShowInterstitial(id, placement);
    Info("Interstitial Ad ready -> show");
}

void Interstitials::ShowInterstitial(const std::string& placement, bool isResume, Completion callBack,
                                     int32_t currentLevel) {
    if (!isInit_) {
        Info("[Interstitials] Not initialized, cannot show");
        Complete(callBack, false);
        return;
    }
    if (RefuseWhilePending(callBack)) return;
    const float interval = static_cast<float>(AdsIntervalResolver::GetCurrentInterval(currentLevel));
    // isResume lifts only this interval. The reward cooldown below still applies to a resume show.
    if (timeInter_ < interval && !isResume) {
        Info(platform::Format("[Interstitials] threshold not reacherd {0} sec left", interval - timeInter_));
        Complete(callBack, false);
        return;
    }
    const float threshold = static_cast<float>(RewardInterstitialCooldownThreshold());
    if (RewardInterstitialCooldownElapsed() < threshold) {
        Info(platform::Format("[Interstitials] TimeRewardInterCooldown not reached {0} sec left",
                              threshold - RewardInterstitialCooldownElapsed()));
        Complete(callBack, false);
        return;
    }
    // From here the completion lives in the slot, where OnAdHidden or OnAdDisplayFailed finds it.
    // If no ad is ready, it is answered below and the slot is free again.
    callBack_ = std::move(callBack);
    isShowInterReplaceReward_ = false;
    if (!AnnounceShow(placement, "af_inters_ad_eligible", kFormat)) {
        Complete(callBack_, false);
        Info("[Interstitials] Ad not ready to show");
        return;
    }
    isAdsBreak_ = false;
    StartShow(placement, "");
}

// Checks neither the interval nor the reward cooldown; only initialisation, a pending show and
// readiness can stop it.
void Interstitials::ShowInterstitialAdsBreak(const std::string& placement, Completion callBack) {
    if (!isInit_) {
        Info("[Interstitials] Not initialized, cannot show");
        Complete(callBack, false);
        return;
    }
    if (RefuseWhilePending(callBack)) return;
    callBack_ = std::move(callBack);
    isShowInterReplaceReward_ = false;
    if (!AnnounceShow(placement, "af_inters_ad_eligible", "ads_break")) {
        Complete(callBack_, false);
        Info("[Interstitials] Ad not ready to show");
        return;
    }
    isAdsBreak_ = true;
    StartShow(placement, " ads_break");
}

// Skips the pacing checks too. Its completion tells whether the reward was earned, not merely
// whether an ad was shown.
void Interstitials::ShowInterReplaceReward(const std::string& placement, bool /*isResume*/,
                                           Completion callBackReplaceRewarded) {
    if (!isInit_) {
        Info("[Interstitials] Not initialized, cannot show");
        Complete(callBackReplaceRewarded, false);
        return;
    }
    if (RefuseWhilePending(callBackReplaceRewarded)) return;
    callBackReplaceReward_ = std::move(callBackReplaceRewarded);
    isShowInterReplaceReward_ = true;
    // Cleared for each request, so that a reward earned by an earlier show is not granted again.
    // Only OnAdRevenuePaid sets it.
    canReceiveReward_ = false;
    if (!AnnounceShow(placement, "af_rewarded_ad_eligible", kFormat)) {
        isShowInterReplaceReward_ = false;
        Complete(callBackReplaceReward_, canReceiveReward_);
        Info("[Interstitials] Ad not ready to show");
        return;
    }
    isAdsBreak_ = false;
    UserSegmentData::LogWatchAdReward();
    StartShow(placement, " replace_reward");
}

// ---- callbacks of a show

void Interstitials::OnAdDisplayed(const std::string& adUnitId, const platform::MediationAdInfo& /*info*/) {
    if (!IsOwnId(adUnitId)) return;
    Info(platform::Format("[Interstitials] Displayed Tier {0} ID: {1}", tiers_.tier, adUnitId));
    SDKManager::PushAFEvent("af_inters_displayed");
    const int32_t count = CV_Data::AFInterDisplayedTime() + 1;
    CV_Data::SetAFInterDisplayedTime(count);
    Info(platform::Format("ads inters displayed count {0}", count));
    // The first 20 displays also send a numbered event: the third sends "af_inters_displayed_3",
    // the twenty-first only the plain one.
    if (count >= 1 && count <= 20) SDKManager::PushAFEvent("af_inters_displayed_" + std::to_string(count));
    // Only normal shows count toward the no-ads prompt. StartShow clears the flag, so a repeated
    // display event for the same show is not counted twice.
    if (!hasRecordedCurrentDisplay_ && !isAdsBreak_ && !isShowInterReplaceReward_) {
        hasRecordedCurrentDisplay_ = true;
        NoAdsPromptService::RecordNormalInterstitialDisplayed();
    }
    MediationManager::IsSkipResumeAds = true;
}

void Interstitials::OnAdRevenuePaid(const std::string& adUnitId, const platform::MediationAdInfo& /*info*/) {
    if (!IsOwnId(adUnitId)) return;
    // The paid event is what earns the reward. It has to arrive before OnAdHidden, which clears
    // the replacing flag and answers the completion.
    if (isShowInterReplaceReward_) canReceiveReward_ = true;
}

void Interstitials::OnAdClicked(const std::string& adUnitId, const platform::MediationAdInfo& info) {
    if (!IsOwnId(adUnitId)) return;
    Metricove::PushAdClick(kFormat, AdPlatformType::Max, info.networkName, info.adUnitIdentifier);
    OdeeoAds::NotifyAdClickedOrExpanded("INT click " + info.networkName);
}

void Interstitials::OnAdHidden(const std::string& adUnitId, const platform::MediationAdInfo& info) {
    if (!IsOwnId(adUnitId)) return;
    OdeeoAds::NotifyAdCollapsed("INT hidden " + info.networkName);
    OdeeoAds::NotifyFullscreenAdClosed("INT " + info.networkName + (isAdsBreak_ ? " ads_break" : ""));
    if (isAdsBreak_) OdeeoAds::NotifyAdBreakClosed();
    Info(platform::Format("[Interstitials] Hidden Tier {0} ID: {1}", tiers_.tier, adUnitId));
    // Whichever tier was shown, the next load begins at the top of the list again.
    tiers_.ResetToTop();
    // Kept in a local because the flag is cleared before the next load, while the pacing and the
    // choice of completion below still depend on it.
    const bool replacing = isShowInterReplaceReward_;
    isShowInterReplaceReward_ = false;
    Load();
    // A replacing show leaves the time since the last interstitial alone.
    if (!replacing) timeInter_ = 0;
    MediationManager::ToggleIsShowingAds(false);
    Metricove::PushAdComplete(kFormat, AdPlatformType::Max, info.networkName, MillisecondsSince(timeStartShowAds_),
                              currentPlacement_);
    // The completion goes last, once the unit is ready for the next request.
    if (replacing) {
        Complete(callBackReplaceReward_, canReceiveReward_);
    } else {
        Complete(callBack_, true);
    }
}

void Interstitials::OnAdDisplayFailed(const std::string& adUnitId, const platform::MediationErrorInfo& error,
                                      const platform::MediationAdInfo& info) {
    if (!IsOwnId(adUnitId)) return;
    OdeeoAds::NotifyFullscreenAdClosed("INT displayfail " + info.networkName);
    Info(platform::Format("[Interstitials] Display failed Tier {0} ID: {1}, error: {2}", tiers_.tier, adUnitId,
                          error.message));
    Metricove::PushAdImpression(AdFormatNames::ToMetricove(info.adFormat), AdPlatformType::Max, info.networkName,
                                info.adUnitIdentifier, currentPlacement_, false, "USD", info.revenue);
    isShowInterReplaceReward_ = false;
    // The tier is not reset, so the same one is requested again. timeInter_ also stays, since no
    // ad was seen and the interval need not start over.
    Load();
    // Refused because another full-screen ad is up: that ad still shows.
    if (!Service().IsFullscreenAdShowing()) MediationManager::ToggleIsShowingAds(false);
    Complete(callBack_, false);
    Complete(callBackReplaceReward_, canReceiveReward_);
}
