/*
 * Takes one rewarded video at a time from load to show to close and then loads the next. The load
 * callbacks move tiers_ through the ad-unit ids, while the show callbacks settle the request that
 * ShowRewarded stored. That request lives in callBack_, which also marks a show as pending, and
 * canReceiveReward_ carries the reward from its own callback to the close. Callbacks for ids
 * outside tiers_ are ignored. Nothing loads or shows until InitializeRewardedAds has found at
 * least one id.
 */
#include "ads/Rewarded.h"

#include <utility>

#include "ads/MediationManager.h"
#include "ads/audio/OdeeoAds.h"
#include "ads/rules/AppsFlyerRewardedDisplayedEventPolicy.h"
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

constexpr const char* kFormat = "video_rewarded";

platform::IMediationService& Service() { return platform::Services::Mediation(); }

void Info(const std::string& message) { CV_Utils::Log(message); }

// Takes the completion out before calling it, so that a completion which asks for the next ad
// finds no show pending.
void Complete(std::function<void(bool)>& slot, bool value) {
    auto callBack = std::move(slot);
    // A moved-from std::function is in an unspecified state, so the slot is emptied explicitly;
    // HasPendingShow depends on it reading as empty.
    slot = nullptr;
    if (callBack) callBack(value);
}

// Based on real time, so a paused game does not shorten the measurement: a start at 12.0 and a
// call at 13.5 seconds give 1500.
float MillisecondsSince(float start) { return (platform::Time::realtimeSinceStartup() - start) * 1000.0f; }

}  // namespace

void Rewarded::Awake() {
    // OnAdLoadFailed schedules the retry by this name, so the registration has to exist before the
    // first walk can fail.
    RegisterInvokable(ResetToHighAndLoadName, [this] { ResetToHighAndLoad(); });
}

void Rewarded::Update() {
    if (isInit_) timeRewardInterCooldown_ += platform::Time::deltaTime();
}

void Rewarded::OnDestroy() {
    // Drops a retry that is still scheduled, so that it cannot start a load for a component that
    // is going away.
    CancelInvoke();
    Unsubscribe();
}

void Rewarded::InitializeRewardedAds() {
    if (isInit_) return;  // the callbacks are registered once per unit
    MediationManager* manager = GetComponent<MediationManager>();
    if (!manager) manager = MediationManager::Instance();
    // Without any manager the list is empty too, and the start ends in the abort below. isInit_
    // stays false there, so a later call can try again with ids that have arrived since.
    tiers_.ids = manager ? manager->LIST_REWARDED_ID : std::vector<std::string>{};
    tiers_.tier = 0;
    if (tiers_.ids.empty()) {
        CV_Utils::Log("[Rewarded] Ad Unit ID empty, aborting init", platform::LogType::Warning);
        AdsInitializationDiagnostics::MarkRewardedInitialized(false, "Ad Unit ID empty");
        return;
    }
    // The callbacks are registered before the first Load, so no answer to it can be missed.
    Subscribe();
    Info("Initialize RewardedAds");
    isInit_ = true;
    AdsInitializationDiagnostics::MarkRewardedInitialized(true);

    // The tier walk does the retrying; the service's own retries would load behind its back.
    std::vector<std::string> retryIds = tiers_.ids;
    // Added to the local copy only: the APS id gets the parameter as well but does not become a
    // tier of the walk.
    retryIds.push_back(APSAdapterManager::RewardedId());
    for (const auto& id : retryIds) {
        if (!id.empty()) Service().SetRewardedAdExtraParameter(id, "disable_auto_retries", "true");
    }
    Load();
}

void Rewarded::Subscribe() {
    auto& service = Service();
    auto& events = service.RewardedEvents();
    events.onAdLoaded.Add(this, &Rewarded::OnAdLoaded);
    events.onAdLoadFailed.Add(this, &Rewarded::OnAdLoadFailed);
    events.onAdDisplayed.Add(this, &Rewarded::OnAdDisplayed);
    events.onAdClicked.Add(this, &Rewarded::OnAdClicked);
    events.onAdHidden.Add(this, &Rewarded::OnAdHidden);
    events.onAdDisplayFailed.Add(this, &Rewarded::OnAdDisplayFailed);
    events.onAdReceivedReward.Add(this, &Rewarded::OnAdReceivedReward);
    subscribed_ = &service;
}

void Rewarded::Unsubscribe() {
    if (!subscribed_) return;
    // If the service was exchanged in the meantime, the stored pointer is only compared and never
    // dereferenced, because the old object may be gone. Its registrations are then simply
    // forgotten.
    if (&Service() == subscribed_) {
        auto& events = subscribed_->RewardedEvents();
        events.onAdLoaded.Remove(this, &Rewarded::OnAdLoaded);
        events.onAdLoadFailed.Remove(this, &Rewarded::OnAdLoadFailed);
        events.onAdDisplayed.Remove(this, &Rewarded::OnAdDisplayed);
        events.onAdClicked.Remove(this, &Rewarded::OnAdClicked);
        events.onAdHidden.Remove(this, &Rewarded::OnAdHidden);
        events.onAdDisplayFailed.Remove(this, &Rewarded::OnAdDisplayFailed);
        events.onAdReceivedReward.Remove(this, &Rewarded::OnAdReceivedReward);
    }
    subscribed_ = nullptr;
}

bool Rewarded::IsOwnId(const std::string& adUnitId) const { return tiers_.Contains(adUnitId); }

// ---- loading (the same walk as the interstitial unit)

void Rewarded::Load() {
    // Forgotten before the request goes out: until an answer comes, LoadedRevenue gives 0 and
    // GetLoadedAdSource the empty text instead of the previous video's values.
    loadedAdInfo_.reset();
    // Taken anew for each tier, so the reported load time is that of one request and not of the
    // whole walk.
    timeStartLoad_ = platform::Time::realtimeSinceStartup();
    APSAdapterManager::RequestRewardVideoAPS();
    const std::string& id = tiers_.Current();
    Info(platform::Format("[Rewarded] Loading Tier {0} ID: {1}", tiers_.tier, id));
    Service().LoadRewardedAd(id);
    // A unit that still holds a video answers no new load; keep what it holds.
    if (Service().IsRewardedAdReady(id)) loadedAdInfo_ = Service().GetRewardedAdInfo(id);
}

void Rewarded::ResetToHighAndLoad() {
    Info("[Rewarded] Resetting to High tier and loading");
    // Only the tier goes back. retryAttempt stays, so the pauses between failed walks keep growing
    // (2, 4, 8 seconds and so on) until a load succeeds.
    tiers_.tier = 0;
    Load();
}

void Rewarded::OnAdLoaded(const std::string& adUnitId, const platform::MediationAdInfo& info) {
    if (!IsOwnId(adUnitId)) return;
    Info(platform::Format("[Rewarded] Loaded Tier {0} ID: {1}", tiers_.tier, adUnitId));
    AdsInitializationDiagnostics::MarkRewardedLoadResult(true);
    // Sent once per unit, at its first successful load. The status tells whether several tiers are
    // configured, not how the load went: three ids give "success", a single id gives "fail".
    if (!isPushedLoadAdConfigEvent_) {
        isPushedLoadAdConfigEvent_ = true;
        SDKManager::AddTrackingEvent("load_ad_config", {{"status", std::string(tiers_.ids.size() > 1 ? "success" : "fail")},
                                                        {"ad_format", std::string(kFormat)}});
    }
    // A late answer for a tier the walk has left is still reported below, but it neither replaces
    // the loaded info nor shortens the next retry delay.
    if (adUnitId == tiers_.Current()) {
        loadedAdInfo_ = info;
        tiers_.retryAttempt = 0;
    }
    SDKManager::PushAFEvent("af_rewarded_api_called");
    // Tiers are reported counting from 1, so index 0 goes out as 1. The placement is that of the
    // last show that went ahead, or "game_open" before the first one.
    Metricove::PushAdRequest(kFormat, AdPlatformType::Max, info.networkName, currentPlacement_, true,
                             MillisecondsSince(timeStartLoad_), tiers_.tier + 1);
}

void Rewarded::OnAdLoadFailed(const std::string& adUnitId, const platform::MediationErrorInfo& error) {
    if (!IsOwnId(adUnitId)) return;
    Info(platform::Format("[Rewarded] Load failed Tier {0} ID: {1}, error: {2}", tiers_.tier, adUnitId, error.message));
    AdsInitializationDiagnostics::MarkRewardedLoadResult(false, error.message);
    Metricove::PushAdRequest(kFormat, AdPlatformType::Max, "", currentPlacement_, false,
                             MillisecondsSince(timeStartLoad_), tiers_.tier + 1);
    // Only the current tier's answer moves the walk: a stale one would start a second walk.
    if (adUnitId != tiers_.Current()) return;
    // With three ids, a failure at tier 0 loads tier 1 at once and a failure there loads tier 2.
    // Only a failure at tier 2 finds nothing lower and goes on to the delayed retry.
    if (tiers_.StepDown()) {
        Info(platform::Format("[Rewarded] Switching to Tier {0}", tiers_.tier));
        Load();
        return;
    }
    const int32_t delay = tiers_.NextRetryDelaySeconds();
    Info(platform::Format("[Rewarded] Reached lowest tier, retry #{0} after {1}s", tiers_.retryAttempt, delay));
    // Keeps at most one retry scheduled; two would run two walks over the same tiers_.
    CancelInvoke(ResetToHighAndLoadName);
    Invoke(ResetToHighAndLoadName, static_cast<float>(delay));
}

void Rewarded::HandleNetworkRestored() {
    if (!isInit_ || tiers_.ids.empty()) return;
    CancelInvoke(ResetToHighAndLoadName);
    // Done before the readiness check, so that Current() already names the top id. A video held
    // only by a lower tier does not prevent the load.
    tiers_.ResetToTop();
    if (Service().IsRewardedAdReady(tiers_.Current())) return;
    Info("[Rewarded] Network restored, loading immediately");
    Load();
}

bool Rewarded::IsRewardedAdReady() {
    if (!isInit_) {
        Info("[Rewarded] Not initialized, returning false");
        return false;
    }
    const std::string& id = tiers_.Current();
    return !id.empty() && Service().IsRewardedAdReady(id);
}

std::string Rewarded::GetLoadedAdSource(const std::string& adUnitId) const {
    return loadedAdInfo_ && loadedAdInfo_->adUnitIdentifier == adUnitId ? loadedAdInfo_->networkName : std::string();
}

std::string Rewarded::GetLoadedAdUnitName(const std::string& adUnitId) const {
    // Unlike the source above, this does not compare the ids: the loaded video's own id wins, and
    // the given one serves only when nothing is loaded or the info has no id.
    return loadedAdInfo_ && !loadedAdInfo_->adUnitIdentifier.empty() ? loadedAdInfo_->adUnitIdentifier : adUnitId;
}

// ---- showing

void Rewarded::ShowRewarded(const std::string& placement, Completion callBack) {
    // Before anything is touched: the pending show keeps its reward flag and its completion.
    if (HasPendingShow()) {
        Info("[Rewarded] A show is already pending, refusing this one");
        // Completes the refused caller's own function, not callBack_, which still belongs to the
        // pending show.
        Complete(callBack, false);
        return;
    }
    // The close leaves the flag as it was, so a reward earned with the previous video would
    // otherwise count for this one too.
    canReceiveReward_ = false;
    if (!isInit_) {
        Complete(callBack, false);
        return;
    }
    callBack_ = std::move(callBack);
    const std::string& id = tiers_.Current();
    // Both events go out before the readiness check, so they also count requests that find no
    // video.
    SDKManager::PushAFEvent("af_rewarded_ad_eligible");
    Metricove::PushAdTrigger(kFormat, AdPlatformType::Max, GetLoadedAdSource(id), GetLoadedAdUnitName(id), placement);
    const bool ready = !id.empty() && Service().IsRewardedAdReady(id);
    Info(platform::Format("[Rewarded] Show Tier {0} ID: {1}, ready: {2}", tiers_.tier, id, ready));
    if (!ready) {
        Info("[Rewarded] Ad not ready to show");
        Complete(callBack_, false);
        return;
    }
    UserSegmentData::LogWatchAdReward();
    // Changed only once the show goes ahead; the reports of the close, a failed display and later
    // loads read it.
    currentPlacement_ = placement;
    timeStartShowAds_ = platform::Time::realtimeSinceStartup();
    // Everything the callbacks read or undo is in place before the service is asked to show, so
    // even an answer during that call would find it set.
    MediationManager::ToggleIsShowingAds(true);
    OdeeoAds::NotifyFullscreenAdOpened("RW " + GetLoadedAdSource(id), false);
    Service().ShowRewardedAd(id, placement);
}

// ---- callbacks of a show

void Rewarded::OnAdReceivedReward(const std::string& adUnitId, const platform::MediationReward& /*reward*/,
                                  const platform::MediationAdInfo& /*info*/) {
    // Pays nothing out by itself: the reward is only noted, and the caller hears of it when
    // OnAdHidden completes the show.
    if (!IsOwnId(adUnitId)) return;
    Info(platform::Format("[Rewarded] Reward received Tier {0} ID: {1}", tiers_.tier, adUnitId));
    // A reward that arrives after the close has nothing left to earn: the show already completed.
    if (HasPendingShow()) canReceiveReward_ = true;
}

void Rewarded::OnAdDisplayed(const std::string& adUnitId, const platform::MediationAdInfo& /*info*/) {
    if (!IsOwnId(adUnitId)) return;
    Info(platform::Format("[Rewarded] Displayed Tier {0} ID: {1}", tiers_.tier, adUnitId));
    SDKManager::PushAFEvent("af_rewarded_ad_displayed");
    const int32_t count = CV_Data::AFRewardedDisplayedTime() + 1;
    // The raised count is stored first and the policy is asked about the new value: a stored 4
    // becomes 5, and 5 decides whether the extra event is sent.
    CV_Data::SetAFRewardedDisplayedTime(count);
    Info(platform::Format("ads rewarded displayed count {0}", count));
    if (AppsFlyerRewardedDisplayedEventPolicy::ShouldSend(count)) {
        SDKManager::PushAFEvent(AppsFlyerRewardedDisplayedEventPolicy::GetEventName(count));
    }
    MediationManager::IsSkipResumeAds = true;
}

void Rewarded::OnAdClicked(const std::string& adUnitId, const platform::MediationAdInfo& info) {
    if (!IsOwnId(adUnitId)) return;
    Metricove::PushAdClick(kFormat, AdPlatformType::Max, info.networkName, info.adUnitIdentifier);
    OdeeoAds::NotifyAdClickedOrExpanded("RW click " + info.networkName);
}

void Rewarded::OnAdHidden(const std::string& adUnitId, const platform::MediationAdInfo& info) {
    if (!IsOwnId(adUnitId)) return;
    OdeeoAds::NotifyAdCollapsed("RW hidden " + info.networkName);
    OdeeoAds::NotifyFullscreenAdClosed("RW " + info.networkName);
    Info(platform::Format("[Rewarded] Hidden Tier {0} ID: {1}", tiers_.tier, adUnitId));
    // Must come before Load, which requests the current tier: after a video from tier 2 the next
    // request starts again at tier 0.
    tiers_.ResetToTop();
    Metricove::PushAdComplete(kFormat, AdPlatformType::Max, info.networkName, MillisecondsSince(timeStartShowAds_),
                              currentPlacement_);
    // Clears loadedAdInfo_, which is why the reports above take the network name from the
    // callback's info.
    Load();
    MediationManager::ToggleIsShowingAds(false);
    timeRewardInterCooldown_ = 0;
    // The completion goes last, once the unit is ready for the next request.
    Complete(callBack_, canReceiveReward_);
}

void Rewarded::OnAdDisplayFailed(const std::string& adUnitId, const platform::MediationErrorInfo& error,
                                 const platform::MediationAdInfo& info) {
    if (!IsOwnId(adUnitId)) return;
    OdeeoAds::NotifyFullscreenAdClosed("RW displayfail " + info.networkName);
    Info(platform::Format("[Rewarded] Display failed Tier {0} ID: {1}, error: {2}", tiers_.tier, adUnitId,
                          error.message));
    // A failed display is reported as an impression too, with false as its success flag.
    Metricove::PushAdImpression(AdFormatNames::ToMetricove(info.adFormat), AdPlatformType::Max, info.networkName,
                                info.adUnitIdentifier, currentPlacement_, false, "USD", info.revenue);
    // Loads the current tier again; unlike the close, a failed display does not send the walk back
    // to the top.
    Load();
    // Refused because another full-screen ad is up: that ad still shows.
    if (!Service().IsFullscreenAdShowing()) MediationManager::ToggleIsShowingAds(false);
    // False whatever canReceiveReward_ holds, since no video was displayed for this request.
    Complete(callBack_, false);
}
