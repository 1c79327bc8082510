#pragma once
// The header-bidding service. Not built yet: this stand-in starts nothing, asks for no bids and
// has no ad-unit ids (all empty), so the mediation manager's id lists and the
// "disable_b2b_ad_unit_ids" parameter carry no header-bidding ids.
#include <string>

class APSAdapterManager {
  public:
    // Starts the service; the stand-in only records that it was asked.
    static void AmazonInit() { started_ = true; }
    static bool Started() { return started_; }
    // The service's own ad-unit ids: none.
    static const std::string& InterstitialId() { return empty_; }
    static const std::string& RewardedId() { return empty_; }
    static const std::string& BannerId() { return empty_; }
    // Asks for a banner bid before the banner is created; the stand-in asks for none.
    static void RequestBannerBid(const std::string& /*bannerAdUnitId*/) {}
    // Asked by the classic interstitial / rewarded unit before each load; no bid.
    static void RequestInterstitialAPS() {}
    static void RequestRewardVideoAPS() {}
    static void Reset() { started_ = false; }

  private:
    static inline bool started_ = false;
    static inline const std::string empty_;
};
