#pragma once
// Header bidding: before the mediation service loads an interstitial, a rewarded video or a
// banner, a bid is asked from the header-bidding service for its own slot, and the answer (the
// service's response object under "amazon_ad_response", or its error object under
// "amazon_ad_error") is handed to the mediation unit about to load as a local extra parameter, so
// the bid can compete there. A failed bid is not retried.
//
// Started once per start of the mediation service (AmazonInit, by the mediation manager); before
// that, and in the editor on Windows, every request does nothing. The application key and the
// three slot ids are settings (AdsSettings: "amazonApiKey", "amazonInterstitialId",
// "amazonBannerId", "amazonRewardedId"); the key is never logged, and without a slot id that
// format asks for no bid. Testing mode follows the mediation manager's debug flag and is always
// off in a release build (NDEBUG).
//
// Static for the run (the classic units, the banner and the multi-id units call it without an
// instance); Reset() forgets everything (tests, a new engine). Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class IHeaderBidRequest;
}

class APSAdapterManager {
  public:
    static constexpr const char* ResponseKey = "amazon_ad_response";
    static constexpr const char* ErrorKey = "amazon_ad_error";
    static constexpr int BannerWidth = 320, BannerHeight = 50;
    static constexpr int TabletBannerWidth = 728, TabletBannerHeight = 90;
    static constexpr int VideoWidth = 320, VideoHeight = 480;

    // Starts the service with the application key; testing mode and logging by the mediation
    // manager's debug flag (never testing in a release build). Nothing in the editor on Windows.
    static void AmazonInit();
    // AmazonInit ran and the service was started for this run.
    static bool Started() { return isInit_; }

    // The service's slot ids (settings; empty when not configured).
    static const std::string& InterstitialId();
    static const std::string& RewardedId();
    static const std::string& BannerId();

    // A banner bid of 320 x 50 (728 x 90 on a tablet) for the mediation banner id current now
    // (MediationManager::BANNER_ID); the answer goes to that id even when the banner id changes
    // before it comes. The request is released in its callback.
    static void RequestBannerAPS();
    // The same for a given mediation banner id (the banner unit passes the id it is creating).
    static void RequestBannerBid(const std::string& bannerAdUnitId);
    // A bid for the mediation unit maxAdUnitId; nothing for an empty id. The request is kept.
    static void RequestInterstitialAPS(const std::string& maxAdUnitId);
    static void RequestRewardVideoAPS(const std::string& maxAdUnitId);
    // The classic units' forms: the last id of the mediation manager's list (the lowest tier);
    // nothing when the list is empty or there is no manager.
    static void RequestInterstitialAPS();
    static void RequestRewardVideoAPS();

    // Interstitial and video requests held (never released; the latest per mediation unit).
    static size_t KeptRequestCount() { return kept_.size(); }
    static void Reset();

  private:
    static bool RunsInWindowsEditor();
    static void EnsureSettings();
    static void Keep(const std::string& maxAdUnitId, std::shared_ptr<platform::IHeaderBidRequest> request);

    static inline bool isInit_ = false;
    static inline bool settingsRead_ = false;
    static inline std::string apiKey_;  // secret: never logged
    static inline std::string interstitialId_, rewardedId_, bannerId_;
    static inline std::map<std::string, std::shared_ptr<platform::IHeaderBidRequest>> kept_;
};
