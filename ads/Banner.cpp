/*
 * Runs one mediation banner from its delayed creation to the end of the component. Once loading is
 * done it creates the view, subscribes to the service's events and starts an endless health check.
 * The load callbacks only record flags and times, which HealthCheckPass and HandleNetworkRestored
 * read to decide whether to recreate or hide the view. Requests to show go out through the RuzIRE
 * facade, while ShowBanner here carries out the show or hide and tells the layouts.
 */
#include "ads/Banner.h"

#include <cstdio>

#include "ads/MediationManager.h"
#include "ads/RuzIRE.h"
#include "ads/audio/OdeeoAds.h"
#include "ads/startup/APSAdapterManager.h"
#include "ads/startup/AdsInitializationDiagnostics.h"
#include "framework/events/GameConst.h"
#include "framework/util/CoroutineUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/net/Network.h"
#include "platform/services/Services.h"
#include "platform/engine/Time.h"

namespace {

// Prefers the manager on the same object and never creates the singleton, so callers must handle
// null.
MediationManager* ManagerOf(const platform::Behaviour& unit) {
    if (auto* own = unit.gameObject().GetComponent<MediationManager>()) return own;
    return MediationManager::Exists() ? MediationManager::Instance() : nullptr;
}

}  // namespace

double Banner::Now() {
    return platform::Time::realtimeSinceStartupAsDouble();
}

void Banner::StartWaitForDoneLoading(bool isAdaptive, platform::AdViewPosition position) {
    StartCoroutine(WaitForDoneLoading(isAdaptive, position));
}

platform::Routine Banner::WaitForDoneLoading(bool isAdaptive, platform::AdViewPosition position) {
    // An unset predicate counts as not done, so the wait lasts until one is installed and answers
    // true.
    platform::WaitUntil doneLoading{[] { return isDoneLoading && isDoneLoading(); }};
    co_await doneLoading;
    co_await platform::WaitForSeconds{DoneLoadingDelaySeconds};
    InitializeBannerAds(isAdaptive, position);
}

void Banner::InitializeBannerAds(bool isAdaptive, platform::AdViewPosition position) {
    // The banner is created once per run; later requests only show, hide or recreate it.
    if (_isInit) return;
    _isAdaptive = isAdaptive;
    _position = position;
    auto* manager = ManagerOf(*this);
    _bannerAdUnitId = manager ? manager->BANNER_ID() : std::string();
    // A missing manager ends here too, through the empty id. _isInit stays false, so a later
    // request can try again.
    if (_bannerAdUnitId.empty()) {
        platform::Debug::LogWarning("BannerAds key empty, Aborting");
        AdsInitializationDiagnostics::MarkBannerInitialized(false, "Ad Unit ID empty");
        return;
    }

    APSAdapterManager::RequestBannerBid(_bannerAdUnitId);
    CreateView();
    Subscribe();

    platform::Debug::Log("Initialize BannerAds");
    _isInit = true;
    AdsInitializationDiagnostics::MarkBannerInitialized(true);

    // The facade decides whether the new banner shows.
    CoroutineUtils::WaitInvoke(this, ShowDecisionDelaySeconds, [] { RuzIRE::ShowBanner(); });

    // One loop is enough for the whole run, since a pass returns at once while the banner is not
    // showing.
    if (!healthCheckRunning_) {
        healthCheckRunning_ = true;
        StartCoroutine(HealthCheck());
    }
}

// Used by the first creation and by RecreateBanner, so both views get the same position, adaptive
// setting and background.
void Banner::CreateView() {
    auto& service = platform::Services::Mediation();
    service.CreateBanner(_bannerAdUnitId, _position);
    service.SetBannerExtraParameter(_bannerAdUnitId, "adaptive_banner", _isAdaptive ? "true" : "false");
    service.SetBannerBackgroundColor(_bannerAdUnitId, "#FF000000");
}

void Banner::ShowBanner(bool isEnable) {
    if (!_isInit) return;
    auto& service = platform::Services::Mediation();
    auto* manager = ManagerOf(*this);
    // While ads are blocked a request to show is carried out as a hide, so the flags, the view and
    // the layouts stay in agreement.
    if (!isEnable || RuzIRE::IsAdsBlocked()) {
        isShowing = false;
        // Ends the expanded state without waiting for a collapse event; otherwise the audio ads
        // could still be counting a full-screen ad as open.
        SetBannerExpanded(false, "hide");
        service.HideBanner(_bannerAdUnitId);
        if (manager) manager->IsAdsBannerLoaded = false;
    } else {
        isShowing = true;
        service.ShowBanner(_bannerAdUnitId);
        if (manager) manager->IsAdsBannerLoaded = true;
    }
    // Layouts move to their with-banner or without-banner places.
    GameConst::InvokeReloadBanner(ReloadBanner{});
}

float Banner::GetBannerHeight() const {
    if (!_isInit) return 0.0f;
    const float dpi = platform::Screen::dpi();
    // Turns pixels into density-independent units: 1080 pixels at 480 dpi give a density of 3 and
    // a width of 360. An unknown dpi of 0 falls back to 1, which also avoids a division by zero.
    const float density = dpi > 0 ? dpi / 160.0f : 1.0f;
    return platform::Services::Mediation().GetAdaptiveBannerHeight(static_cast<float>(platform::Screen::width()) /
                                                                   density);
}

bool Banner::IsLoadedBannerExpired() const {
    return Now() - _lastLoadedBannerTime >= OfflineGracePeriodSeconds;
}

void Banner::SetBannerExpanded(bool expanded, const std::string& reason) {
    // Repeated calls stop here, which keeps the opened and closed notices in pairs.
    if (_isBannerExpanded == expanded) return;
    if (!expanded) {
        _isBannerExpanded = false;
        OdeeoAds::NotifyFullscreenAdClosed("BANNER collapse " + reason);
        return;
    }
    // The flag stays false when suspension is off, so the later collapse sends no closed notice
    // without an opened one.
    if (!OdeeoAds::SuspendOnBannerExpand()) return;
    _isBannerExpanded = true;
    OdeeoAds::NotifyFullscreenAdOpened("BANNER expand " + reason, OdeeoAds::KillOnBannerExpand());
}

void Banner::RecreateBanner() {
    if (_bannerAdUnitId.empty()) return;
    SetBannerExpanded(false, "recreate");
    // Starts the interval that HealthCheckPass lets pass before it recreates again.
    _lastRecreateTime = Now();
    _hasLoadedBanner = false;
    platform::Services::Mediation().DestroyBanner(_bannerAdUnitId);
    CreateView();
}

platform::Routine Banner::HealthCheck() {
    for (;;) {
        // Real time, so the checks go on while game time is stopped.
        co_await platform::WaitForSecondsRealtime{HealthCheckSeconds};
        HealthCheckPass();
    }
}

void Banner::HealthCheckPass() {
    // A hidden banner is not checked, and nothing in this pass brings it back;
    // HandleNetworkRestored and OnApplicationFocus ask the facade for that.
    if (!_isInit || !isShowing) return;
    const double now = Now();
    if (platform::Network::Reachability() != platform::NetworkReachability::NotReachable) {
        const double age = now - _lastLoadedBannerTime;
        // Age alone is not enough: the latest load must also have failed, so a banner that is
        // merely old is kept. One that has not loaded since its creation is skipped here and left
        // to HandleNetworkRestored.
        if (_hasLoadedBanner && age >= StaleBannerRecreateSeconds && _lastLoadFailed &&
            now - _lastRecreateTime >= StaleBannerRecreateSeconds) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.1f", age);
            platform::Debug::Log(std::string("[Banner] Online but no successful refresh for ") + seconds +
                                 "s, recreating banner");
            RecreateBanner();
            // RecreateBanner only makes the new view; showing it takes this separate request.
            RuzIRE::ShowBanner();
        }
        return;
    }
    // Offline, a banner that has loaded may stay up until its grace period ends, as its content is
    // already there.
    if (!_hasLoadedBanner || IsLoadedBannerExpired()) {
        platform::Debug::Log("[Banner] Offline without a usable loaded banner, hiding banner");
        // Forgetting the expired banner makes HandleNetworkRestored recreate it instead of showing
        // the old one again.
        _hasLoadedBanner = false;
        RuzIRE::HideBanner();
    }
}

void Banner::HandleNetworkRestored() {
    if (!_isInit || _bannerAdUnitId.empty()) return;
    if (!_hasLoadedBanner || _lastLoadFailed) {
        platform::Debug::Log("[Banner] Network restored, recreating banner");
        RecreateBanner();
    } else {
        platform::Debug::Log("[Banner] Network restored, banner already loaded");
    }
    RuzIRE::ShowBanner();
}

void Banner::OnApplicationFocus(bool focused) {
    if (focused) RuzIRE::ShowBanner();
}

void Banner::OnDestroy() {
    // The events hold this object's address, so they must let go of it before it is gone.
    Unsubscribe();
}

// ---- service callbacks ----

void Banner::Subscribe() {
    // A second subscription would run each callback twice per event.
    if (subscribedTo_) return;
    subscribedTo_ = &platform::Services::Mediation();
    auto& events = subscribedTo_->BannerEvents();
    events.onAdLoaded.Add(this, &Banner::OnLoaded);
    events.onAdLoadFailed.Add(this, &Banner::OnLoadFailed);
    events.onAdClicked.Add(this, &Banner::OnClicked);
    events.onAdExpanded.Add(this, &Banner::OnExpanded);
    events.onAdCollapsed.Add(this, &Banner::OnCollapsed);
    // Revenue paid: reported by revenue reporting, not here.
}

void Banner::Unsubscribe() {
    if (!subscribedTo_) return;
    // A service replaced since (tests) no longer calls this unit.
    if (subscribedTo_ == &platform::Services::Mediation()) {
        auto& events = subscribedTo_->BannerEvents();
        events.onAdLoaded.Remove(this, &Banner::OnLoaded);
        events.onAdLoadFailed.Remove(this, &Banner::OnLoadFailed);
        events.onAdClicked.Remove(this, &Banner::OnClicked);
        events.onAdExpanded.Remove(this, &Banner::OnExpanded);
        events.onAdCollapsed.Remove(this, &Banner::OnCollapsed);
    }
    subscribedTo_ = nullptr;
}

void Banner::OnLoaded(const std::string& adUnitId, const platform::MediationAdInfo& /*info*/) {
    // The service's banner events carry an ad-unit id, and those of other units must not touch
    // this banner's state.
    if (adUnitId != _bannerAdUnitId) return;
    _hasLoadedBanner = true;
    _lastLoadFailed = false;
    _lastLoadedBannerTime = Now();
    AdsInitializationDiagnostics::MarkBannerLoadResult(true);
}

void Banner::OnLoadFailed(const std::string& adUnitId, const platform::MediationErrorInfo& error) {
    if (adUnitId != _bannerAdUnitId) return;
    // _hasLoadedBanner is left as it was: a failed refresh does not take away the banner loaded
    // before it.
    _lastLoadFailed = true;
    AdsInitializationDiagnostics::MarkBannerLoadResult(false, error.message);
}

void Banner::OnClicked(const std::string& adUnitId, const platform::MediationAdInfo& /*info*/) {
    if (adUnitId != _bannerAdUnitId) return;
    MediationManager::IsSkipResumeAds = true;
}

void Banner::OnExpanded(const std::string& adUnitId, const platform::MediationAdInfo& info) {
    if (adUnitId != _bannerAdUnitId) return;
    SetBannerExpanded(true, info.networkName);
    OdeeoAds::NotifyAdClickedOrExpanded("BANNER expand " + info.networkName);
}

void Banner::OnCollapsed(const std::string& adUnitId, const platform::MediationAdInfo& info) {
    if (adUnitId != _bannerAdUnitId) return;
    // Undoes OnExpanded in reverse order: there the full-screen notice comes first, so here it is
    // closed last.
    OdeeoAds::NotifyAdCollapsed("BANNER collapse " + info.networkName);
    SetBannerExpanded(false, info.networkName);
}
