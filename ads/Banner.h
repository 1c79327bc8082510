#pragma once
// The banner ad unit on the mediation manager's object. Created once after the start-up load
// (TempData::IsDoneLoading, then 0.36 s of scaled time), shown or hidden on request, and watched
// by a health check every second of real time: online, a banner that loaded once but has gone
// 120 s without a successful refresh after a failed load is recreated (at most every 120 s);
// offline, a banner with no load in the last 45 s is hidden. Whether it should show at all is the
// facade's rule (RuzIRE::ShowBanner); the unit carries it out.
#include <functional>
#include <limits>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/services/ads/MediationService.h"

class Banner : public platform::Behaviour {
  public:
    static constexpr float OfflineGracePeriodSeconds = 45.0f;
    static constexpr float StaleBannerRecreateSeconds = 120.0f;
    static constexpr float DoneLoadingDelaySeconds = 0.36f;  // scaled time after the start-up load
    static constexpr float ShowDecisionDelaySeconds = 0.5f;  // scaled time after creation
    static constexpr float HealthCheckSeconds = 1.0f;        // real time between passes
    // The start-up load has finished (TempData::IsDoneLoading, which lies above the ads): the boot
    // sets it. Unset, the load never counts as done.
    static inline std::function<bool()> isDoneLoading;

    // Starts WaitForDoneLoading on this unit.
    void StartWaitForDoneLoading(bool isAdaptive, platform::AdViewPosition position);
    // Waits for TempData::IsDoneLoading, then 0.36 s of scaled time, then InitializeBannerAds.
    platform::Routine WaitForDoneLoading(bool isAdaptive, platform::AdViewPosition position);
    // Creates the banner for MediationManager::BANNER_ID at position ("adaptive_banner" extra
    // parameter, opaque black background), registers the callbacks, asks the facade 0.5 s later
    // whether it shows, and starts the health check. An empty id logs "BannerAds key empty,
    // Aborting" and leaves the unit uninitialised.
    void InitializeBannerAds(bool isAdaptive, platform::AdViewPosition position);
    // Not initialised: nothing. False, or ads blocked: hidden (collapsed first). Else shown.
    // Either way MediationManager::IsAdsBannerLoaded follows and the banner-reload event is raised.
    void ShowBanner(bool isEnable);
    bool IsShow() const { return isShowing; }
    bool IsInit() const { return _isInit; }
    // The adaptive height in dp for the full screen width; 0 before the unit is initialised.
    float GetBannerHeight() const;
    // The network came back (the manager's watch): recreated when none loaded or the last load
    // failed; then the facade's rule decides.
    void HandleNetworkRestored();
    // Destroys and creates the banner again with the kept id, position and parameters.
    void RecreateBanner();
    // One pass of the health check (the routine runs it every second of real time).
    void HealthCheckPass();

    // A loaded banner is at least 45 s old.
    bool IsLoadedBannerExpired() const;
    // A banner loaded since the last creation and not expired: usable offline.
    bool HasUsableLoadedBanner() const { return _hasLoadedBanner && !IsLoadedBannerExpired(); }
    bool IsBannerExpanded() const { return _isBannerExpanded; }
    bool HasLoadedBanner() const { return _hasLoadedBanner; }
    bool LastLoadFailed() const { return _lastLoadFailed; }
    const std::string& AdUnitId() const { return _bannerAdUnitId; }

    // Expanding suspends the audio ads only when their settings ask for it; nothing when the
    // state does not change.
    void SetBannerExpanded(bool expanded, const std::string& reason);

    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

    bool isShowing = false;

  private:
    platform::Routine HealthCheck();
    void CreateView();
    void Subscribe();
    void Unsubscribe();
    void OnLoaded(const std::string& adUnitId, const platform::MediationAdInfo& info);
    void OnLoadFailed(const std::string& adUnitId, const platform::MediationErrorInfo& error);
    void OnClicked(const std::string& adUnitId, const platform::MediationAdInfo& info);
    void OnExpanded(const std::string& adUnitId, const platform::MediationAdInfo& info);
    void OnCollapsed(const std::string& adUnitId, const platform::MediationAdInfo& info);
    static double Now();

    std::string _bannerAdUnitId;
    bool _isInit = false;
    bool _isAdaptive = true;
    platform::AdViewPosition _position = platform::AdViewPosition::BottomCenter;
    bool _hasLoadedBanner = false;
    bool _lastLoadFailed = false;
    double _lastLoadedBannerTime = -std::numeric_limits<double>::infinity();
    double _lastRecreateTime = -std::numeric_limits<double>::infinity();
    bool _isBannerExpanded = false;
    bool healthCheckRunning_ = false;
    platform::IMediationService* subscribedTo_ = nullptr;
};
