#pragma once
// The ads facade: the one static entry point through which game code reads the player's
// ad-related flags and shows or hides advertisements. It keeps its values in the device store
// ("no_ad", "app_open_count", integer entries that the cloud copy carries).
//
// Only the flags, the app-open counter and the banner switch are here; the rewarded,
// interstitial, MREC and ad-break requests come with the ad units. The banner has no ad unit in
// the headless build: its state is a flag that tests and screens read.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class RuzIRE {
  public:
    static constexpr const char* NoAdKey = "no_ad";
    static constexpr const char* AppOpenCountKey = "app_open_count";

    // The app-open counter (default 0). Setting it stores the value and flushes the store, so a
    // crash right after start-up still counts the open.
    static int32_t AppOpenCount();
    static void SetAppOpenCount(int32_t value);

    // The permanent no-ads purchase: the stored "no_ad" equals 1. Setting it is a one-way latch:
    // true stores 1 and flushes; false is ignored.
    static bool IsNoAds();
    static void SetIsNoAds(bool value);

    // No-ads bought, or timed no-ads running. Blocks interstitials, ad breaks and the banner,
    // never rewarded videos.
    static bool IsAdsBlocked();

    // Shows the banner when the show condition holds, else hides it.
    static void ShowBanner();
    static void HideBanner();
    static bool IsBannerShown();
    // The banner may show: the mediation service has started and ads are not blocked. The remote
    // switches, the level rules and the offline rule for a cached banner come with the banner unit.
    static bool IsSatisfyShowBannerCondition();

    // Sends a named event to the analytics backend. The backend comes with the analytics layer;
    // until then the run keeps the names sent, in order, for the developer tools and tests.
    static void AddTrackingEventFirebase(const std::string& eventName) {
        firebaseEvents_.push_back(eventName);
    }
    static const std::vector<std::string>& SentFirebaseEvents() { return firebaseEvents_; }
    static void ClearSentEvents() {
        firebaseEvents_.clear();
        appsflyerEvents_.clear();
    }
    // Sends an install-attribution event with optional text values. The attribution SDK comes with
    // the analytics layer; until then the run keeps the names sent, in order.
    static void AddTrackingEventAppsflyer(const std::string& eventName,
                                          const std::map<std::string, std::string>& values = {}) {
        (void)values;
        appsflyerEvents_.push_back(eventName);
    }
    static const std::vector<std::string>& SentAppsflyerEvents() { return appsflyerEvents_; }

  private:
    static inline bool bannerShown_ = false;
    static inline std::vector<std::string> firebaseEvents_;
    static inline std::vector<std::string> appsflyerEvents_;
};
